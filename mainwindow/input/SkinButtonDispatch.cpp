/*
 * Turns the function name of a clicked skin button into an action. Click logs the name, sends the
 * full-screen video its own way and hands other names to Run, which looks them up in a table of
 * plain commands and then tries the two arrow names. The arrows move the selection of whichever
 * list has the focus. Failures end here: they are logged, and the video's is also shown to the
 * user.
 */
#include "mainwindow/input/SkinButtonDispatch.h"

#include <exception>

#include "core/ShowMessageDialog.h"
#include "platform/log/Log.h"

namespace {

using ButtonCommand = SkinButtonCommands::Command;
using ButtonList = SkinButtonCommands::List;

struct CommandRow {
  const char* name;
  ButtonCommand command;
};

// The functions that run a plain command. The radio button's name is spelt
// as the skins spell it; another spelling is no function.
constexpr CommandRow kCommandRows[] = {
    {"SettingsFunction", ButtonCommand::Settings},
    {"NextSongFunction", ButtonCommand::PlayNext},
    {"PauseFunction", ButtonCommand::Pause},
    {"RandomSelect10Function", ButtonCommand::RandomSelect10},
    {"SearchFunction", ButtonCommand::FindSong},
    {"ClearPlaylistFunction", ButtonCommand::ClearPlaylist},
    {"ResetPlaylistFunction", ButtonCommand::ResetPlaylist},
    {"ShowPlaylistFunction", ButtonCommand::ShowPlaylist},
    {"RadioQuivboxToggleFunction", ButtonCommand::RadioToggle},
    {"CDRipperFunction", ButtonCommand::CDRipper},
    {"ChangeVisualizationFunction", ButtonCommand::ChangeVisualization},
    {"ChangeVolumeFunction", ButtonCommand::ChangeVolume},
    {"VolumeUpFunction", ButtonCommand::VolumeUp},
    {"VolumeDownFunction", ButtonCommand::VolumeDown},
    {"HelpFunction", ButtonCommand::Help},
    {"MinimizeFunction", ButtonCommand::Minimize},
    {"ExitFunction", ButtonCommand::Exit},
    {"PreviousSongFunction", ButtonCommand::PlayPreviousSong},
    {"SleepFunction", ButtonCommand::SleepTimer},
    {"ShutdownFunction", ButtonCommand::Shutdown},
    {"PlayNowFunction", ButtonCommand::PlayNow},
    {"SelectAllFunction", ButtonCommand::SelectAll},
    {"DeSelectAllFunction", ButtonCommand::DeSelectAll},
    {"IncrementSongPositionFunction", ButtonCommand::IncrementSongPosition},
    {"DecrementSongPositionFunction", ButtonCommand::DecrementSongPosition},
    {"MonitorOffFunction", ButtonCommand::MonitorOff},
};

// Kept out of the table because an arrow needs a direction and a focused list, which a plain
// command does not carry.
const QString kMoveUpFunction = QStringLiteral("MoveUpFunction");
const QString kMoveDownFunction = QStringLiteral("MoveDownFunction");

}  // namespace

SkinButtonDispatch::SkinButtonDispatch(SkinButtonCommands& commands) : commands_(commands) {}

void SkinButtonDispatch::Click(const QString& functionName) {
  Log::message(QStringLiteral("ImgBtnClick: Called with function <") + functionName + QStringLiteral(">"));
  // The full-screen video tells its own failure.
  if (functionName == kFullScreenVideoFunction) {
    FullScreenVideo();
    return;
  }
  // A button's failure must not reach the event loop, which would end the player.
  try {
    // Nothing is rethrown, so the caller cannot tell a failed command from one that worked; only
    // the log shows it.
    Run(functionName);
  } catch (...) {
    Log::error(QStringLiteral("An error occured while executing button function <") + functionName +
               QStringLiteral(">"));
  }
}

void SkinButtonDispatch::Run(const QString& functionName) {
  for (const CommandRow& row : kCommandRows) {
    // The comparison is exact, case included: "helpfunction" does not match "HelpFunction" and
    // runs nothing.
    if (functionName == QLatin1String(row.name)) {
      commands_.Run(row.command);
      return;
    }
  }
  if (functionName == kMoveUpFunction || functionName == kMoveDownFunction) {
    // Only the two arrow names get this far, so a name that is not the up one means down. Other
    // unknown names fall out of Run without effect, leaving just Click's log line.
    MoveFocusedList(functionName == kMoveUpFunction);
  }
}

void SkinButtonDispatch::MoveFocusedList(bool up) {
  // Only a focused list moves; the browser is asked first.
  for (ButtonList list : {ButtonList::Browser, ButtonList::SongList}) {
    if (commands_.HasFocus(list)) {
      commands_.MoveSelection(list, up);
      // Stops at the first focused list, so one click moves one selection; with the focus
      // elsewhere the click does nothing.
      return;
    }
  }
}

void SkinButtonDispatch::FullScreenVideo() {
  try {
    // The question is asked inside the try as well, so its failure is reported like that of the
    // switch itself. Without a playing video the click is ignored silently.
    if (commands_.PlayingVideo()) commands_.FullScreenVideo();
  } catch (...) {
    Log::error(QStringLiteral("Error starting fullscreen video"));
    ShowMessageDialog(QStringLiteral("Error starting fullscreen video!"), QStringLiteral("Error"), 16);
  }
}
