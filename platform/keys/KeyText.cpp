/*
 * Turns Qt keys into shortcut texts and back. KeyName gives the bare name, ShortCutText puts the
 * modifiers in front of it, and KeySequenceOf takes such a text apart into a single key
 * combination. An empty text or an empty sequence stands for no key. Apart from that,
 * VirtualKeyCode numbers the browser and media keys by their place in a table, and
 * IsPassThroughKey tests that number.
 */
#include "platform/keys/KeyText.h"

#include <QKeySequence>
#include <array>
#include <utility>

namespace {

struct NamedKey {
  int key;
  const char* name;
};

// Names as the settings files have always written them.
constexpr std::array kNames{
    NamedKey{Qt::Key_Backspace, "BkSp"}, NamedKey{Qt::Key_Tab, "Tab"},
    NamedKey{Qt::Key_Backtab, "Tab"},    NamedKey{Qt::Key_Escape, "Esc"},
    NamedKey{Qt::Key_Return, "Enter"},   NamedKey{Qt::Key_Enter, "Enter"},
    NamedKey{Qt::Key_Space, "Space"},    NamedKey{Qt::Key_PageUp, "PgUp"},
    NamedKey{Qt::Key_PageDown, "PgDn"},  NamedKey{Qt::Key_End, "End"},
    NamedKey{Qt::Key_Home, "Home"},      NamedKey{Qt::Key_Left, "Left"},
    NamedKey{Qt::Key_Up, "Up"},          NamedKey{Qt::Key_Right, "Right"},
    NamedKey{Qt::Key_Down, "Down"},      NamedKey{Qt::Key_Insert, "Ins"},
    NamedKey{Qt::Key_Delete, "Del"},
};

// In the order of their classic numbers, from 166 on.
constexpr std::array kVirtualKeys{
    Qt::Key_Back,       Qt::Key_Forward,
    Qt::Key_Refresh,    Qt::Key_Stop,
    Qt::Key_Search,     Qt::Key_Favorites,
    Qt::Key_HomePage,   Qt::Key_VolumeMute,
    Qt::Key_VolumeDown, Qt::Key_VolumeUp,
    Qt::Key_MediaNext,  Qt::Key_MediaPrevious,
    Qt::Key_MediaStop,  Qt::Key_MediaTogglePlayPause,
};
constexpr int kFirstVirtualKey = 166;
// This is Key_MediaStop, at index 12; Key_MediaTogglePlayPause gets 179 and so has a number but
// does not pass through.
constexpr int kLastPassThroughKey = 178;

bool isModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace KeyText {

QString KeyName(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return QString(QChar(qtKey));
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return QStringLiteral("F%1").arg(qtKey - Qt::Key_F1 + 1);
  // Key_Backtab is named "Tab" as well, so the press Qt reports as Backtab with Shift still reads
  // "Shift+Tab".
  for (const NamedKey& named : kNames) {
    if (named.key == qtKey) return QString::fromLatin1(named.name);
  }
  // A modifier pressed alone gets no name, which leaves the whole shortcut text empty.
  if (qtKey == 0 || qtKey == Qt::Key_unknown || isModifierKey(qtKey)) return QString();
  // Any other key keeps the name Qt gives it.
  return QKeySequence(qtKey).toString(QKeySequence::PortableText);
}

// The modifiers come in one fixed order, so the same combination gives the same text and texts can
// be compared directly. Other modifiers, such as Meta, leave no trace in it.
QString ShortCutText(int qtKey, Qt::KeyboardModifiers modifiers) {
  const QString name = KeyName(qtKey);
  if (name.isEmpty()) return name;
  QString text;
  if (modifiers & Qt::ShiftModifier) text += QStringLiteral("Shift+");
  if (modifiers & Qt::ControlModifier) text += QStringLiteral("Ctrl+");
  if (modifiers & Qt::AltModifier) text += QStringLiteral("Alt+");
  return text + name;
}

QKeySequence KeySequenceOf(const QString& text) {
  QString rest = text;
  int modifiers = 0;
  const std::pair<QLatin1String, int> prefixes[] = {{QLatin1String("Shift+"), Qt::SHIFT},
                                                    {QLatin1String("Ctrl+"), Qt::CTRL},
                                                    {QLatin1String("Alt+"), Qt::ALT}};
  // Passes repeat until one strips nothing, so prefixes may come in any order: "Ctrl+Shift+A"
  // loses "Ctrl+" in the first pass and "Shift+" in the second. A prefix is taken only when
  // something follows it, so "Shift++" leaves "+" as the key.
  for (bool found = true; found && rest.size() > 1;) {
    found = false;
    for (const auto& [prefix, modifier] : prefixes) {
      if (rest.startsWith(prefix) && rest.size() > prefix.size()) {
        modifiers |= modifier;
        rest = rest.mid(prefix.size());
        found = true;
      }
    }
  }
  int key = 0;
  if (rest.size() == 1 &&
      (rest[0].isDigit() || (rest[0] >= QLatin1Char('A') && rest[0] <= QLatin1Char('Z')))) {
    key = rest[0].unicode();
  } else if (rest.size() > 1 && rest[0] == QLatin1Char('F') && rest.mid(1).toInt() >= 1 &&
             rest.mid(1).toInt() <= 24) {
    // "F12" gives Key_F1 + 11.
    key = Qt::Key_F1 + rest.mid(1).toInt() - 1;
  } else {
    // A shared name finds its first entry, so "Enter" comes back as Key_Return even if Key_Enter
    // produced it.
    for (const NamedKey& named : kNames) {
      if (rest == QLatin1String(named.name)) {
        key = named.key;
        break;
      }
    }
    // Reads back the names KeyName took from Qt; a text that parses to more than one combination
    // is refused.
    if (key == 0) {
      const QKeySequence other = QKeySequence::fromString(rest, QKeySequence::PortableText);
      if (other.count() == 1) key = other[0].key();
    }
  }
  if (key == 0 || key == Qt::Key_unknown) return QKeySequence();
  return QKeySequence(QKeyCombination::fromCombined(modifiers | key));
}

// The number is 166 plus the index, so reordering the table changes it: Key_VolumeMute at index 7
// gives 173. A key not in the table gives 0, which IsPassThroughKey's lower bound rules out.
int VirtualKeyCode(int qtKey) {
  for (size_t i = 0; i < kVirtualKeys.size(); ++i) {
    if (kVirtualKeys[i] == qtKey) return kFirstVirtualKey + int(i);
  }
  return 0;
}

bool IsPassThroughKey(int qtKey) {
  const int code = VirtualKeyCode(qtKey);
  return code >= kFirstVirtualKey && code <= kLastPassThroughKey;
}

}  // namespace KeyText
