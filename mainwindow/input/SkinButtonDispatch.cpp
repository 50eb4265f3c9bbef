#include "mainwindow/input/SkinButtonDispatch.h"

#include <exception>

#include "core/ShowMessageDialog.h"
#include "platform/log/Log.h"

namespace {

using Command = SkinButtonCommands::Command;
using List = SkinButtonCommands::List;

struct CommandRow {
  const char* name;
  Command command;
};

// The functions that run a plain command. The radio button's name is spelt
// as the skins spell it; another spelling is no function.
constexpr CommandRow kCommandRows[] = {
    {"SettingsFunction", Command::Settings},
    {"NextSongFunction", Command::NextSong},
    {"PauseFunction", Command::Pause},
    {"RandomSelect10Function", Command::RandomSelect10},
    {"SearchFunction", Command::Search},
    {"ClearPlaylistFunction", Command::ClearPlaylist},
    {"ResetPlaylistFunction", Command::ResetPlaylist},
    {"ShowPlaylistFunction", Command::ShowPlaylist},
    {"RadioQuivboxToggleFunction", Command::RadioToggle},
    {"CDRipperFunction", Command::CDRipper},
    {"ChangeVisualizationFunction", Command::ChangeVisualization},
    {"ChangeVolumeFunction", Command::ChangeVolume},
    {"VolumeUpFunction", Command::VolumeUp},
    {"VolumeDownFunction", Command::VolumeDown},
    {"HelpFunction", Command::Help},
    {"MinimizeFunction", Command::Minimize},
    {"ExitFunction", Command::Exit},
    {"PreviousSongFunction", Command::PreviousSong},
    {"SleepFunction", Command::Sleep},
    {"ShutdownFunction", Command::Shutdown},
    {"PlayNowFunction", Command::PlayNow},
    {"SelectAllFunction", Command::SelectAll},
    {"DeSelectAllFunction", Command::DeSelectAll},
    {"IncrementSongPositionFunction", Command::IncrementSongPosition},
    {"DecrementSongPositionFunction", Command::DecrementSongPosition},
    {"MonitorOffFunction", Command::MonitorOff},
};

const QString kMoveUpFunction = QStringLiteral("MoveUpFunction");
const QString kMoveDownFunction = QStringLiteral("MoveDownFunction");
const QString kFullScreenVideoFunction = QStringLiteral("FullScreenVideoFunction");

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
    Run(functionName);
  } catch (...) {
    Log::error(QStringLiteral("An error occured while executing button function <") + functionName +
               QStringLiteral(">"));
  }
}

void SkinButtonDispatch::Run(const QString& functionName) {
  for (const CommandRow& row : kCommandRows) {
    if (functionName == QLatin1String(row.name)) {
      commands_.Run(row.command);
      return;
    }
  }
  if (functionName == kMoveUpFunction || functionName == kMoveDownFunction) {
    MoveFocusedList(functionName == kMoveUpFunction);
  }
}

void SkinButtonDispatch::MoveFocusedList(bool up) {
  // Only a focused list moves; the browser is asked first.
  for (List list : {List::Browser, List::SongList}) {
    if (commands_.HasFocus(list)) {
      commands_.MoveSelection(list, up);
      return;
    }
  }
}

void SkinButtonDispatch::FullScreenVideo() {
  try {
    if (commands_.PlayingVideo()) commands_.FullScreenVideo();
  } catch (...) {
    Log::error(QStringLiteral("Error starting fullscreen video"));
    ShowMessageDialog(QStringLiteral("Error starting fullscreen video!"), QStringLiteral("Error"), 16);
  }
}
