/*
 * Keeps the command texts in a list parallel to the static key table: position i of texts_ belongs
 * to position i of Keys(). Read() fills the list; until it has run, Text() finds nothing and
 * Write() stores nothing.
 */
#include "mainwindow/ShortcutTexts.h"

#include "core/TPropertyStorage.h"

namespace {
const QString kSection = QStringLiteral("ShortCuts");
}

const QList<ShortcutTexts::Key>& ShortcutTexts::Keys() {
  // Built on the first call and shared afterwards. Read(), Write() and Text() loop over this
  // table, so a new entry needs no change in them.
  static const QList<Key> keys = {
      {"Help", "F1"},
      {"Help1", "Ctrl+H"},
      {"Select", "Enter"},
      {"NextLibrary", "Ctrl+Right"},
      {"PrevLibrary", "Ctrl+Left"},
      {"PageUp", "PgUp"},
      {"PageDown", "PgDn"},
      {"Up", "Up"},
      {"Down", "Down"},
      {"SwitchFocusLeft", "Left"},
      {"SwitchFocusRight", "Right"},
      {"SelectAllAlbum", "Alt+A"},
      {"DeSelectAllAlbum", "Alt+D"},
      {"PlayNext", "Ctrl+N"},
      {"ModifyQueue", "Ctrl+Q"},
      {"ClearPlaylist", "Ctrl+C"},
      {"ResetPlaylist", "Ctrl+R"},
      {"FindSong", "Ctrl+F"},
      {"Pause", "Ctrl+P"},
      {"Settings", "Ctrl+S"},
      {"Exit", "Ctrl+X"},
      {"VolumeUp", "Ctrl+Up"},
      {"VolumeDown", "Ctrl+Down"},
      {"RadioQuivBoxToggle", "Alt+R"},
      {"PlayPreviousSong", "Alt+Left"},
      {"MonitorOff", "Ctrl+Alt+O"},
      {"ShutdownWindows", "Ctrl+Alt+S"},
      {"SleepTimer", "Shift+Ctrl+Alt+S"},
      {"IncrementSongPosition", "Ctrl+Alt+Right"},
      {"DecrementSongPosition", "Ctrl+Alt+Left"},
      {"PlayNow", "Ctrl+Alt+P"},
  };
  return keys;
}

void ShortcutTexts::Read() {
  // Without this a second Read() would append behind the old texts, and Text() would go on
  // returning the old ones.
  texts_.clear();
  for (const Key& key : Keys()) {
    texts_.append(TPropertyStorage::ReadString(kSection, QString::fromLatin1(key.name),
                                               QString::fromLatin1(key.defaultText)));
  }
}

void ShortcutTexts::Write() const {
  for (int i = 0; i < texts_.size() && i < Keys().size(); ++i) {
    TPropertyStorage::WriteString(kSection, QString::fromLatin1(Keys().at(i).name), texts_.at(i));
  }
}

QString ShortcutTexts::Text(const QString& name) const {
  // Names are compared case-sensitively: "Help1" matches at index 1 and gives texts_.at(1),
  // "help1" gives an empty string.
  for (int i = 0; i < texts_.size() && i < Keys().size(); ++i) {
    if (name == QLatin1String(Keys().at(i).name)) return texts_.at(i);
  }
  return {};
}
