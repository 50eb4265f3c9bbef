/*
 * Turns ini text into an ordered list of sections with ordered entries, and back. Bytes are
 * decoded and then parsed line by line; toText writes the list out again, and save hands the
 * encoded result to SavedFile. Lookups go through hash indexes from folded names to positions in
 * those lists, so whatever changes a list must keep its index in step. Reading also notes the
 * encoding, which decides how the file is written, and the damage found. Comments and blank lines
 * are not stored, so saving a loaded file drops them.
 */
#include "platform/ini/IniDocument.h"

#include "platform/files/RegularFile.h"
#include "platform/files/SavedFile.h"
#include "platform/text/TextLines.h"

// The old content goes first, so a failed load leaves an empty document. A missing file returns
// false with an empty loadRefusal_, while one that exists but could not be read leaves its log
// line there.
bool IniDocument::load(const QString& path, qint64 maxBytes) {
  clear();
  loadRefusal_.clear();
  const RegularFile::Result file = RegularFile::Read(path, maxBytes);
  if (!file.read()) {
    if (file.refused()) loadRefusal_ = RegularFile::RefusalText(path, file);
    encoding_ = TextEncoding::Windows1252;
    return false;
  }
  read(file.bytes);
  return true;
}

void IniDocument::read(const QByteArray& bytes) {
  const DecodedText decoded = TextCodec::decode(bytes);
  encoding_ = decoded.encoding;
  parse(decoded.text);
}

namespace {

// Text editors never write control characters other than tab; a line holding
// others (binary data, UTF-16 without its byte-order mark) is no ini text.
bool holdsControlCharacters(QStringView line) {
  for (const QChar c : line) {
    const char16_t code = c.unicode();
    const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
    if (control && code != u'\t') return true;
  }
  return false;
}

}  // namespace

// Damage never stops the parse: whatever can be read is kept, and damage_ tells of the worst
// found. Junk outranks KeysBeforeSection, whichever comes first.
void IniDocument::parse(const QString& text) {
  clear();
  Section* current = nullptr;
  const auto junkAt = [this](int lineNumber) {
    // Only the first junk line is remembered, as later ones find damage_ already set to Junk.
    if (damage_ != Damage::Junk) junkLine_ = lineNumber;
    damage_ = Damage::Junk;
  };
  int lineNumber = 0;
  for (QStringView raw : TextLines::split(text)) {
    ++lineNumber;
    // Checked before comments are skipped, so binary data behind a ";" counts as well.
    if (holdsControlCharacters(raw)) junkAt(lineNumber);
    const QStringView line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      // A section named a second time is found again, so its keys join those of the first.
      current = &sectionForWrite(line.mid(1, line.size() - 2).toString());
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) {
      // A "#" comment of a user's hand; any other line without "=" is no ini text.
      if (line.startsWith(QLatin1Char('#'))) continue;
      // No continue here: the line is stored below as a key with an empty value, so "abc" is saved
      // as "abc=".
      junkAt(lineNumber);
    }
    if (!current) {
      // Kept under the nameless section, which is written back as "[]".
      if (damage_ == Damage::None) damage_ = Damage::KeysBeforeSection;
      current = &sectionForWrite(QString());
    }
    const QString key = (eq < 0 ? line : line.left(eq)).trimmed().toString();
    // Only the key is trimmed on both sides. "Name = x" gives the key "Name" and the value " x",
    // and the space survives a save.
    const QString value = eq < 0 ? QString() : line.mid(eq + 1).toString();
    const QString folded = fold(key);
    if (current->keyIndex.contains(folded)) continue;  // the first of duplicate keys wins
    current->keyIndex.insert(folded, int(current->entries.size()));
    current->entries.emplace_back(key, value);
  }
}

QString IniDocument::toText() const {
  QString text;
  for (const Section& section : sections_) {
    text += QLatin1Char('[') + section.name + QStringLiteral("]\r\n");
    for (const auto& [key, value] : section.entries) {
      text += key + QLatin1Char('=') + value + QStringLiteral("\r\n");
    }
    text += QStringLiteral("\r\n");
  }
  return text;
}

bool IniDocument::save(const QString& path, QFileDevice::Permissions permissions, QString* reason) const {
  unsigned mode = SavedFile::kKeepMode;
  if (permissions) {
    // 0x6044, which is read and write for the owner and read for group and others, becomes 0644.
    // Qt's separate bits for the current user, 0x0700, are left out.
    const unsigned bits = unsigned(permissions.toInt());
    // Qt's owner, group and other bits, four bits apart, as the system's three.
    mode = ((bits >> 12) & 7u) << 6 | ((bits >> 4) & 7u) << 3 | (bits & 7u);
  }
  return SavedFile::Save(path, fileBytes(), reason, mode);
}

QByteArray IniDocument::fileBytes() const {
  return TextCodec::encodeUtf8(toText(), encoding_ != TextEncoding::Utf8);
}

const IniDocument::Section* IniDocument::findSection(const QString& section) const {
  const auto it = sectionIndex_.constFind(fold(section));
  return it == sectionIndex_.cend() ? nullptr : &sections_[*it];
}

// Finds the section or appends an empty one under the spelling given. Adding a section may move
// the others, so use the returned reference before the next call; parse takes a new one each time.
IniDocument::Section& IniDocument::sectionForWrite(const QString& section) {
  const QString folded = fold(section);
  const auto it = sectionIndex_.constFind(folded);
  if (it != sectionIndex_.cend()) return sections_[*it];
  sectionIndex_.insert(folded, int(sections_.size()));
  sections_.push_back(Section{section, {}, {}});
  return sections_.back();
}

bool IniDocument::hasSection(const QString& section) const { return findSection(section); }

bool IniDocument::hasKey(const QString& section, const QString& key) const {
  return value(section, key).has_value();
}

QStringList IniDocument::sections() const {
  QStringList names;
  for (const Section& section : sections_) names << section.name;
  return names;
}

QStringList IniDocument::keys(const QString& section) const {
  QStringList names;
  if (const Section* found = findSection(section)) {
    for (const auto& entry : found->entries) names << entry.first;
  }
  return names;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
  const Section* found = findSection(section);
  if (!found) return std::nullopt;
  const auto it = found->keyIndex.constFind(fold(key));
  if (it == found->keyIndex.cend()) return std::nullopt;
  return found->entries[*it].second;
}

QString IniDocument::readString(const QString& section, const QString& key, const QString& def) const {
  return value(section, key).value_or(def);
}

// The default stands in for a missing key and also for text that is no number or does not fit an
// int.
int IniDocument::readInteger(const QString& section, const QString& key, int def) const {
  const auto text = value(section, key);
  if (!text) return def;
  return parseInteger(*text).value_or(def);
}

// Any number but 0 is true, so "2" and "-1" are. A word such as "true" is no number and gives the
// default.
bool IniDocument::readBool(const QString& section, const QString& key, bool def) const {
  return readInteger(section, key, def ? 1 : 0) != 0;
}

double IniDocument::readFloat(const QString& section, const QString& key, double def) const {
  const auto text = value(section, key);
  if (!text) return def;
  return parseFloat(*text).value_or(def);
}

// An existing key keeps its place and its spelling, and only the value changes. A new one goes to
// the end of its section, which is created if needed.
void IniDocument::writeString(const QString& section, const QString& key, const QString& value) {
  Section& target = sectionForWrite(section);
  const QString folded = fold(key);
  const auto it = target.keyIndex.constFind(folded);
  if (it != target.keyIndex.cend()) {
    target.entries[*it].second = value;
    return;
  }
  target.keyIndex.insert(folded, int(target.entries.size()));
  target.entries.emplace_back(key, value);
}

void IniDocument::writeInteger(const QString& section, const QString& key, int value) {
  writeString(section, key, QString::number(value));
}

void IniDocument::writeBool(const QString& section, const QString& key, bool value) {
  writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniDocument::writeFloat(const QString& section, const QString& key, double value) {
  writeString(section, key, formatFloat(value));
}

void IniDocument::eraseSection(const QString& section) {
  const auto it = sectionIndex_.constFind(fold(section));
  if (it == sectionIndex_.cend()) return;
  sections_.erase(sections_.begin() + *it);
  sectionIndex_.clear();
  // Each section behind the erased one has moved up a place: with three sections and the second
  // erased, the third goes from 2 to 1. Old positions would lead to the wrong section or past the
  // end.
  for (int i = 0; i < int(sections_.size()); ++i) sectionIndex_.insert(fold(sections_[i].name), i);
}

void IniDocument::deleteKey(const QString& section, const QString& key) {
  const auto sit = sectionIndex_.constFind(fold(section));
  if (sit == sectionIndex_.cend()) return;
  Section& target = sections_[*sit];
  const auto kit = target.keyIndex.constFind(fold(key));
  if (kit == target.keyIndex.cend()) return;
  target.entries.erase(target.entries.begin() + *kit);
  // Rebuilt for the same reason as in eraseSection, as the entries behind the removed one have
  // shifted.
  target.keyIndex.clear();
  for (int i = 0; i < int(target.entries.size()); ++i) {
    target.keyIndex.insert(fold(target.entries[i].first), i);
  }
}

// encoding_ and loadRefusal_ are left alone: read sets the encoding just before parse calls this,
// and it must survive.
void IniDocument::clear() {
  sections_.clear();
  sectionIndex_.clear();
  damage_ = Damage::None;
  junkLine_ = 0;
}

// Takes an optional sign, then decimal digits or hexadecimal ones after "0x" or "$": "-$10" gives
// -16.
std::optional<int> IniDocument::parseInteger(const QString& text) {
  QStringView digits(text);
  bool negative = false;
  if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
    negative = digits.front() == QLatin1Char('-');
    digits = digits.mid(1);
  }
  int base = 10;
  if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    digits = digits.mid(2);
  } else if (digits.startsWith(QLatin1Char('$'))) {
    base = 16;
    digits = digits.mid(1);
  }
  // A second sign, as in "--5", is refused here because toLongLong would accept it.
  if (digits.isEmpty() || digits.front() == QLatin1Char('-') || digits.front() == QLatin1Char('+')) {
    return std::nullopt;
  }
  bool ok = false;
  const qlonglong magnitude = digits.toLongLong(&ok, base);
  if (!ok) return std::nullopt;
  // Hexadecimal values cover the whole 32-bit pattern, as colours are stored that way.
  const qlonglong value = negative ? -magnitude : magnitude;
  // "$FFFFFFFF" is 4294967295, too large for an int, and comes back as -1 with the same 32 bits.
  // With a minus sign the ordinary int range applies.
  if (base == 16 && !negative && magnitude <= 0xFFFFFFFFLL) return int(quint32(magnitude));
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return int(value);
}

std::optional<double> IniDocument::parseFloat(const QString& text) {
  QString normalised = text.trimmed();
  // Accepts a decimal comma, so "1,5" is 1.5. Thousands separators are not understood: "1,234.5"
  // becomes "1.234.5" and is refused.
  normalised.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double value = normalised.toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// Fifteen significant digits hide binary rounding, so 0.1 + 0.2 is written as "0.3". The decimal
// point is a dot in every locale, as parseFloat expects.
QString IniDocument::formatFloat(double value) { return QString::number(value, 'g', 15); }
