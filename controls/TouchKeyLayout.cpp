/*
 * Builds the touch keyboard's keys either in code, as rows of a fixed 800 x 300 design, or from an
 * ini file. LoadFile drives the file path: it reads the bytes, writes the built-in design first
 * when the file is missing, parses with Read and falls back to the built-in design when no
 * keyboard results. Read rejects only a bad size or an empty key list and cuts or defaults the
 * rest, so the keys it returns lie inside the keyboard. Write produces the sections Read takes
 * back, and ScaledRect maps layout pixels onto the real size.
 */
#include "controls/TouchKeyLayout.h"

#include <algorithm>

#include "core/FileSizeCaps.h"
#include "platform/files/RegularFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"

namespace {

const QString kKeysSection = QStringLiteral("Keys");
const QString kKeyboardSection = QStringLiteral("KeyBoard");

QString keySection(int index) { return QStringLiteral("Key%1").arg(index); }

// Rows one key height plus a pixel apart, so that a two-row key spans the gap.
constexpr int kRowPitch = TouchKeyLayout::kKeyHeight + 1;

// Lays keys out from left to right along one row of the designed keyboard.
class RowBuilder {
 public:
  // Keeps a reference to the caller's vector, so several builders can fill one list in turn; the
  // vector must outlive them. Row 4 starts at y = 4 * 60 = 240 and, at 59 high, ends at 299 of
  // 300.
  RowBuilder(std::vector<TouchKey>& keys, int row) : keys_(keys), y_(row * kRowPitch) {}

  // Places the key at the running x and moves x on by its width, so the order of calls is the
  // order on screen. The next Add may reallocate the vector, so the returned reference must not be
  // kept beyond it.
  TouchKey& Add(const QString& caption, const QString& shiftCaption = QString(),
                int width = TouchKeyLayout::kKeyWidth, int special = TouchKey::None, int rows = 1) {
    TouchKey key;
    key.Caption = caption;
    key.ShiftCaption = shiftCaption;
    key.SpecialKey = special;
    key.X = x_;
    key.Y = y_;
    key.Width = width;
    // Takes in the gaps between the rows spanned but not the one below: one row gives 60 - 1 = 59,
    // two give 120 - 1 = 119.
    key.Height = rows * kRowPitch - 1;
    x_ += width;
    keys_.push_back(key);
    return keys_.back();
  }
  // Letters typed lower case, shown and typed upper case with Shift.
  void AddLetters(const QString& letters) {
    for (const QChar letter : letters) Add(QString(letter), QString(letter.toUpper()));
  }
  // Symbol keys as pairs of the plain and the shifted character.
  void AddPairs(const QString& plain, const QString& shifted) {
    // Both strings are indexed by the same i, so shifted must be at least as long as plain.
    for (qsizetype i = 0; i < plain.size(); ++i) Add(QString(plain[i]), QString(shifted[i]));
  }
  void Skip(int width) { x_ += width; }

 private:
  std::vector<TouchKey>& keys_;
  int x_ = 0;
  int y_;
};

// Gives the first key with exactly this caption; "," for one occurs twice in the rows. The pointer
// holds only until keys grows. The callers use it without a null check, so each caption they look
// up must be in the rows.
TouchKey* findKey(std::vector<TouchKey>& keys, const QString& caption) {
  const auto it =
      std::find_if(keys.begin(), keys.end(), [&](const TouchKey& k) { return k.Caption == caption; });
  return it == keys.end() ? nullptr : &*it;
}

// The rows both built-in layouts share; passwordRow4 puts Shift at both ends
// of the fourth row instead of Up and Down at its right.
std::vector<TouchKey> qwertyKeys(bool passwordRow4) {
  constexpr int k = TouchKeyLayout::kKeyWidth;
  // Each row fills all 800 pixels, counting Enter's lower half in the third, so widening one key
  // means narrowing another beside it.
  std::vector<TouchKey> keys;
  // Row 1: 13 keys of 54 leave 98 pixels; "`" is seldom typed, so Back gets the room.
  RowBuilder row1(keys, 0);
  row1.Add(QStringLiteral("`"), QStringLiteral("~"), 30);
  row1.AddPairs(QStringLiteral("1234567890-=\\"), QStringLiteral("!@#$%^&*()_+|"));
  row1.Add(QStringLiteral("Back"), QString(), 68, TouchKey::Backspace);

  RowBuilder row2(keys, 1);
  row2.Add(QStringLiteral("Tab"), QString(), 76, TouchKey::Tab);
  row2.AddLetters(QStringLiteral("qwertyuiop"));
  row2.AddPairs(QStringLiteral("[]"), QStringLiteral("{}"));
  // Enter starts at x = 76 + 12 * 54 = 724 and runs from y = 60 to 179, so it also closes the
  // third row.
  row2.Add(QStringLiteral("Enter"), QString(), 76, TouchKey::Return, 2);

  RowBuilder row3(keys, 2);
  // 130 + 11 * 54 = 724: the row has to stop there, or its last key would run under Enter.
  row3.Add(QStringLiteral("Caps Lock"), QString(), 130, TouchKey::CapsLock);
  row3.AddLetters(QStringLiteral("asdfghjkl"));
  row3.AddPairs(QStringLiteral(";,"), QStringLiteral(":<"));

  RowBuilder row4(keys, 3);
  // The ten character keys take 540 pixels. With Shift at both ends that makes 130 + 540 + 130 =
  // 800, with the two arrows 152 + 540 + 108 = 800.
  row4.Add(QStringLiteral("Shift"), QString(), passwordRow4 ? 130 : 152, TouchKey::Shift);
  row4.AddLetters(QStringLiteral("zxcvbnm"));
  row4.AddPairs(QStringLiteral(",./"), QStringLiteral("<>?"));
  if (passwordRow4) {
    row4.Add(QStringLiteral("Shift"), QString(), 130, TouchKey::Shift);
  } else {
    row4.Add(QStringLiteral("↑"), QString(), k, TouchKey::Up);
    row4.Add(QStringLiteral("↓"), QString(), k, TouchKey::Down);
  }

  RowBuilder row5(keys, 4);
  row5.AddLetters(QStringLiteral("æøå"));
  // 3 * 54 + 450 + 80 + 2 * 54 = 800.
  row5.Add(QStringLiteral("Space"), QString(), 450, TouchKey::Space);
  row5.Add(QStringLiteral("Alt Gr"), QString(), 80, TouchKey::AltGr);
  row5.Add(QStringLiteral("←"), QString(), k, TouchKey::Left);
  row5.Add(QStringLiteral("→"), QString(), k, TouchKey::Right);

  // A few AltGr characters of European keyboards.
  const struct {
    const char* caption;
    const char* altGr;
  } altGr[] = {{"2", "²"}, {"3", "³"}, {"e", "€"}, {"5", "½"}};
  // Runs after the last row is built: the captions must be there to be found.
  for (const auto& a : altGr)
    findKey(keys, QString::fromUtf8(a.caption))->AltGrCaption = QString::fromUtf8(a.altGr);
  return keys;
}

// Sets clamped but never clears it, so one flag can gather several calls and a key cut in both
// position and size counts once. low must not exceed high, as std::clamp requires.
int clampedTo(int value, int low, int high, bool& clamped) {
  const int result = std::clamp(value, low, high);
  if (result != value) clamped = true;
  return result;
}

// Text that StringToColor gives no colour for leaves def in place, and no note is made of it.
TColor colorOf(const IniDocument& ini, const QString& section, const QString& name, TColor def) {
  const std::optional<TColor> color = StringToColor(ini.readString(section, name, QString()));
  return color ? *color : def;
}

}  // namespace

// Takes size and keys as they are, without checks; Read has already cut its keys to fit when it
// calls this.
TouchKeyLayout::TouchKeyLayout(QSize size, std::vector<TouchKey> keys)
    : size_(size), keys_(std::move(keys)) {}

TouchKeyLayout TouchKeyLayout::Designed() {
  return TouchKeyLayout(QSize(kDesignedWidth, kDesignedHeight), qwertyKeys(false));
}

TouchKeyLayout TouchKeyLayout::Password() {
  std::vector<TouchKey> keys = qwertyKeys(true);
  const struct {
    const char* letter;
    const char* accents;
  } accents[] = {{"e", "éèêë"},  {"y", "ýÿ"},    {"u", "úùûü"}, {"i", "íìîï"},
                 {"o", "óòôöõ"}, {"a", "áàâäã"}, {"c", "ç"},    {"n", "ñ"}};
  for (const auto& a : accents) {
    TouchKey* key = findKey(keys, QString::fromUtf8(a.letter));
    // Each UTF-16 unit becomes one entry, so the accents must be single precomposed letters: "ýÿ"
    // gives "y" two entries.
    for (const QChar accent : QString::fromUtf8(a.accents)) key->Accents << QString(accent);
  }
  return TouchKeyLayout(QSize(kDesignedWidth, kDesignedHeight), std::move(keys));
}

std::optional<TouchKeyLayout> TouchKeyLayout::Read(const IniDocument& ini, QString* reason,
                                                   QStringList* notes) {
  auto broken = [&](const QString& why) -> std::optional<TouchKeyLayout> {
    if (reason) *reason = why;
    return std::nullopt;
  };
  // A missing entry reads as 0 and so fails the same test as a zero or negative size. The size is
  // settled first because the keys are cut against it.
  const int width = ini.readInteger(kKeyboardSection, QStringLiteral("Width"), 0);
  const int height = ini.readInteger(kKeyboardSection, QStringLiteral("Height"), 0);
  if (width <= 0 || height <= 0) {
    return broken(QStringLiteral("the keyboard size [KeyBoard] Width=%1, Height=%2 is not positive")
                      .arg(width)
                      .arg(height));
  }
  // A count that is missing, zero or negative skips the loop and ends in the refusal for having no
  // keys.
  int count = ini.readInteger(kKeysSection, QStringLiteral("Count"), 0);
  if (count > kMaxKeys) {
    if (notes)
      *notes << QStringLiteral("[Keys] Count=%1 is over %2; only %2 keys are read").arg(count).arg(kMaxKeys);
    count = kMaxKeys;
  }
  const TouchKey defaults;
  std::vector<TouchKey> keys;
  int missing = 0, clampedKeys = 0;
  for (int i = 0; i < count; ++i) {
    const QString section = keySection(i);
    if (!ini.hasSection(section)) {
      // Later keys move up over a gap: with Count=3 and no [Key1], [Key2] becomes the second key,
      // and Write would number it Key1.
      ++missing;
      continue;
    }
    TouchKey key;
    key.Caption = ini.readString(section, QStringLiteral("Caption"), QString());
    key.ShiftCaption = ini.readString(section, QStringLiteral("ShiftCaption"), QString());
    key.AltGrCaption = ini.readString(section, QStringLiteral("AltGrCaption"), QString());
    key.KeyValue = ini.readInteger(section, QStringLiteral("KeyValue"), TouchKey::kNoKeyValue);
    key.ShiftKeyValue = ini.readInteger(section, QStringLiteral("ShiftKeyValue"), TouchKey::kNoKeyValue);
    key.AltGrKeyValue = ini.readInteger(section, QStringLiteral("AltGrKeyValue"), TouchKey::kNoKeyValue);
    key.SpecialKey = ini.readInteger(section, QStringLiteral("SpecialKey"), TouchKey::None);
    // A number no key has makes the key an ordinary one.
    if (key.SpecialKey < 0 || key.SpecialKey > TouchKey::kLastSpecial) key.SpecialKey = TouchKey::None;
    key.Color = colorOf(ini, section, QStringLiteral("Color"), defaults.Color);
    key.ColorDown = colorOf(ini, section, QStringLiteral("ColorDown"), defaults.ColorDown);
    key.TextColor = colorOf(ini, section, QStringLiteral("TextColor"), defaults.TextColor);
    key.TextColorDown = colorOf(ini, section, QStringLiteral("TextColorDown"), defaults.TextColorDown);
    bool clamped = false;
    // Position comes before size: X within 0..width keeps the bound width - X from going negative.
    // On an 800-pixel keyboard X=780, Width=54 is cut to Width 20, while X=900 becomes X=800 with
    // Width 0; such a key still stays in the list.
    key.X = clampedTo(ini.readInteger(section, QStringLiteral("X"), defaults.X), 0, width, clamped);
    key.Y = clampedTo(ini.readInteger(section, QStringLiteral("Y"), defaults.Y), 0, height, clamped);
    key.Width = clampedTo(ini.readInteger(section, QStringLiteral("Width"), defaults.Width), 0, width - key.X,
                          clamped);
    key.Height = clampedTo(ini.readInteger(section, QStringLiteral("Height"), defaults.Height), 0,
                           height - key.Y, clamped);
    if (clamped) ++clampedKeys;
    keys.push_back(key);
  }
  // The notes are added before the check for an empty list, so the caller gets them even when the
  // layout is refused.
  if (notes && missing > 0)
    *notes << QStringLiteral("%1 of the counted key sections are missing").arg(missing);
  if (notes && clampedKeys > 0)
    *notes << QStringLiteral("%1 keys reached outside the %2 x %3 keyboard and were cut to fit")
                  .arg(clampedKeys)
                  .arg(width)
                  .arg(height);
  if (keys.empty()) return broken(QStringLiteral("it has no keys"));
  return TouchKeyLayout(QSize(width, height), std::move(keys));
}

// Numbers the sections from 0 without gaps, in list order. Higher-numbered sections already in ini
// are not removed, but Read stops at Count.
void TouchKeyLayout::Write(IniDocument& ini) const {
  ini.writeInteger(kKeysSection, QStringLiteral("Count"), int(keys_.size()));
  for (int i = 0; i < int(keys_.size()); ++i) {
    const TouchKey& key = keys_[size_t(i)];
    const QString section = keySection(i);
    ini.writeString(section, QStringLiteral("Caption"), key.Caption);
    ini.writeString(section, QStringLiteral("ShiftCaption"), key.ShiftCaption);
    ini.writeString(section, QStringLiteral("AltGrCaption"), key.AltGrCaption);
    ini.writeInteger(section, QStringLiteral("KeyValue"), key.KeyValue);
    ini.writeInteger(section, QStringLiteral("ShiftKeyValue"), key.ShiftKeyValue);
    ini.writeInteger(section, QStringLiteral("AltGrKeyValue"), key.AltGrKeyValue);
    ini.writeInteger(section, QStringLiteral("SpecialKey"), key.SpecialKey);
    ini.writeInteger(section, QStringLiteral("Color"), key.Color);
    ini.writeInteger(section, QStringLiteral("ColorDown"), key.ColorDown);
    ini.writeInteger(section, QStringLiteral("TextColor"), key.TextColor);
    ini.writeInteger(section, QStringLiteral("TextColorDown"), key.TextColorDown);
    ini.writeInteger(section, QStringLiteral("Width"), key.Width);
    ini.writeInteger(section, QStringLiteral("Height"), key.Height);
    ini.writeInteger(section, QStringLiteral("X"), key.X);
    ini.writeInteger(section, QStringLiteral("Y"), key.Y);
  }
  ini.writeInteger(kKeyboardSection, QStringLiteral("Width"), size_.width());
  ini.writeInteger(kKeyboardSection, QStringLiteral("Height"), size_.height());
}

TouchKeyLayout TouchKeyLayout::LoadFile(const QString& path) {
  const QString logPrefix = QStringLiteral("Touch keyboard layout %1: ").arg(path);
  RegularFile::Result file = RegularFile::Read(path, FileSizeCaps::kTouchKeyboardLayout);
  if (file.status == RegularFile::Status::Missing) {
    IniDocument designed;
    // The captions include characters outside ASCII, such as "↑" and "æ".
    designed.setEncoding(TextEncoding::Utf8);
    Designed().Write(designed);
    QString why;
    if (!designed.save(path, {}, &why)) Log::error(logPrefix + QStringLiteral("not written: ") + why);
    // Read back instead of returning the design directly, so a fresh file passes through the same
    // checks as an old one. If the save failed, a read that fails too ends in the fallback below.
    file = RegularFile::Read(path, FileSizeCaps::kTouchKeyboardLayout);
  }
  if (!file.read()) {
    Log::error(RegularFile::RefusalText(path, file) +
               QStringLiteral("; the built-in touch keyboard is used"));
    return Designed();
  }
  IniDocument ini;
  ini.read(file.bytes);
  QString reason;
  QStringList notes;
  std::optional<TouchKeyLayout> layout = Read(ini, &reason, &notes);
  for (const QString& note : notes) Log::error(logPrefix + note);
  if (!layout) {
    Log::error(logPrefix + reason + QStringLiteral("; the built-in touch keyboard is used"));
    return Designed();
  }
  return *std::move(layout);
}

QRect TouchKeyLayout::ScaledRect(const TouchKey& key, QSize target) const {
  // Also keeps the divisions below from dividing by zero, as a default-constructed layout would.
  if (size_.isEmpty()) return QRect();
  // 64 bits: a file may give a keyboard of two billion pixels.
  auto scaleX = [&](int v) { return int(qint64(v) * target.width() / size_.width()); };
  auto scaleY = [&](int v) { return int(qint64(v) * target.height() / size_.height()); };
  // Position and size are truncated separately, so adjoining keys never overlap but may part by a
  // pixel. From 800 to 1000 wide, a key at X=30 with Width=54 becomes 37 and 67, ending at 104,
  // while its neighbour at 84 starts at 105.
  return QRect(scaleX(key.X), scaleY(key.Y), scaleX(key.Width), scaleY(key.Height));
}
