#include "mainwindow/input/MainKeyHandler.h"

#include <QDateTime>
#include <QDir>
#include <exception>

#include "core/DispatchLog.h"
#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "mainwindow/ShortcutTexts.h"
#include "mainwindow/input/IdleState.h"
#include "platform/keys/KeyText.h"
#include "platform/log/Log.h"
#include "platform/log/LogSwitches.h"

namespace {

using Command = KeyCommands::Command;
using Source = KeyCommands::Source;

// Fixed, so a log can be had whatever the settings say.
const QString kLogDumpKeyText = QStringLiteral("Shift+Ctrl+Alt+L");

// The classic numbers of the media keys that stand for a configured text, and
// the range of those used up unseen (volume, browser forward, refresh, ...).
constexpr int kBrowserBackKey = 166;
constexpr int kFirstIgnoredMediaKey = 167;
constexpr int kLastIgnoredMediaKey = 175;
constexpr int kNextTrackKey = 176;
constexpr int kPreviousTrackKey = 177;
constexpr int kMediaStopKey = 178;

struct RunRow {
  const char* name;
  Command command;
};

// The texts that run a command, in the order they are compared: of two equal
// texts only the earlier one acts.
constexpr RunRow kRunRows[] = {
    {"PlayNext", Command::PlayNext},
    {"ModifyQueue", Command::ModifyQueue},
    {"ClearPlaylist", Command::ClearPlaylist},
    {"ResetPlaylist", Command::ResetPlaylist},
    {"FindSong", Command::FindSong},
    {"Pause", Command::Pause},
    {"Settings", Command::Settings},
    {"Exit", Command::Exit},
    {"RadioQuivBoxToggle", Command::RadioToggle},
    {"PlayPreviousSong", Command::PlayPreviousSong},
    {"IncrementSongPosition", Command::IncrementSongPosition},
    {"DecrementSongPosition", Command::DecrementSongPosition},
    {"PlayNow", Command::PlayNow},
    {"Help", Command::Help},
    {"Help1", Command::Help},
    {"VolumeUp", Command::VolumeUp},
    {"VolumeDown", Command::VolumeDown},
    {"MonitorOff", Command::MonitorOff},
    {"ShutdownWindows", Command::Shutdown},
    {"SleepTimer", Command::SleepTimer},
};

}  // namespace

MainKeyHandler::MainKeyHandler(KeyCommands& commands, IdleState& idle, const ShortcutTexts& texts)
    : commands_(commands), idle_(idle), texts_(texts) {}

void MainKeyHandler::MyKeyDown(Source sender, int& key, Qt::KeyboardModifiers shift) {
  if (key == 0) return;
  const QString ownText = KeyText::ShortCutText(key, shift);
  if (ownText == kLogDumpKeyText) {
    DumpLog();
    key = 0;
    return;
  }
  // A scan or clean-up rebuilds what the commands act on.
  if (commands_.LibraryBusy()) {
    key = 0;
    return;
  }
  idle_.screensaverTicks = 0;
  QString text = ownText;
  if (!MediaKeyText(key, text)) {
    key = 0;
    return;
  }
  if (commands_.ZoomOptionOn()) {
    idle_.zoomTicks = 0;
    // A skin without a rectangle for the panel keeps it enlarged, and the key waits.
    if (idle_.zoomed && !ApplicationClosing && !commands_.UndoZoom()) return;
  }
  if (Log::debugEnabled() && !commands_.CreditKeyPassesOn(key, shift)) {
    key = 0;
    return;
  }
  Dispatch(sender, key, text, ownText);
}

void MainKeyHandler::RadioTreeKeyPress(int& key) {
  if (Is(KeyText::ShortCutText(key, Qt::NoModifier), "Select")) key = 0;
}

void MainKeyHandler::RadioTreeKeyUp(int& key, Qt::KeyboardModifiers shift) {
  if (Is(KeyText::ShortCutText(key, shift), "Select")) key = 0;
}

bool MainKeyHandler::Is(const QString& text, const char* name) const {
  // An empty text (a modifier alone, an unknown key) is no key, and an empty
  // setting switches its command off.
  const QString configured = texts_.Text(QLatin1String(name));
  return !configured.isEmpty() && configured == text;
}

bool MainKeyHandler::MediaKeyText(int key, QString& text) const {
  const int code = KeyText::VirtualKeyCode(key);
  if (code >= kFirstIgnoredMediaKey && code <= kLastIgnoredMediaKey) return false;
  if (code == kPreviousTrackKey) text = texts_.Text(QStringLiteral("PrevLibrary"));
  if (code == kNextTrackKey) text = texts_.Text(QStringLiteral("NextLibrary"));
  if (code == kBrowserBackKey) text = texts_.Text(QStringLiteral("Exit"));
  if (code == kMediaStopKey) text = texts_.Text(QStringLiteral("PlayNext"));
  return true;
}

void MainKeyHandler::Dispatch(Source sender, int& key, const QString& text, const QString& ownText) {
  if (Is(text, "Select") && (sender == Source::SongList || sender == Source::RadioTree)) {
    if (sender == Source::SongList)
      commands_.SelectSong();
    else
      commands_.ConnectRadioStation();
    key = 0;
    return;
  }
  const bool next = Is(text, "NextLibrary");
  if (next || Is(text, "PrevLibrary")) {
    // The browser compares its own key text with the same setting and switches
    // the sub-library itself; switching again here would make one press two.
    // A media key's own text is not the setting, so the browser left it to us.
    if (sender == Source::Browser && text == ownText) return;
    if (next)
      commands_.NextSubLibrary();
    else
      commands_.PrevSubLibrary();
    // The key is left for the window's lists.
    commands_.FocusBack();
    return;
  }
  if (Is(text, "SwitchFocusLeft") && sender == Source::SongList) {
    if (commands_.WindowVisible()) commands_.FocusBrowser();
    key = 0;
    return;
  }
  if (Is(text, "SwitchFocusRight") && sender == Source::Browser) {
    // Used up even when the song list is empty and the focus stays.
    if (commands_.WindowVisible() && commands_.SongListHasSongs()) commands_.FocusSongList();
    key = 0;
    return;
  }
  const bool selectAll = Is(text, "SelectAllAlbum");
  if (selectAll || Is(text, "DeSelectAllAlbum")) {
    // A refused password leaves the key to the lists.
    if (!commands_.ShortcutAllowed()) return;
    if (selectAll)
      commands_.SelectAll();
    else
      commands_.DeSelectAll();
    key = 0;
    return;
  }
  for (const RunRow& row : kRunRows) {
    if (!Is(text, row.name)) continue;
    commands_.Run(row.command, sender);
    key = 0;
    return;
  }
}

void MainKeyHandler::DumpLog() {
  const QString fileName = QStringLiteral("Log_") +
                           QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy_hhmmss")) +
                           QStringLiteral(".sil");
  Log::message(QStringLiteral("Creating log file <") + QDir(DATADIR).filePath(fileName) +
               QStringLiteral(">"));
  // DispatchLog logs the dispatch and its end itself.
  try {
    DispatchLog(fileName);
  } catch (const std::exception& e) {
    ShowMessageDialog(QStringLiteral("Unable to dispatch log. Message=") + QString::fromUtf8(e.what()),
                      QStringLiteral("Error"), 16);
  }
}
