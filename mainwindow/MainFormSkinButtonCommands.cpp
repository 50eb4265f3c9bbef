#include "mainwindow/MainFormSkinButtonCommands.h"

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "mainwindow/MainFormPlayerWindow.h"
#include "mainwindow/TMainForm.h"
#include "platform/video/VideoPlayer.h"
#include "playback/PlayControl.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "ui_TMainForm.h"

void MainFormSkinButtonCommands::Run(Command command) {
  TMainForm& f = form_;
  PlayControl& control = f.player_->Control();
  switch (command) {
    case Command::Settings:
      f.settingsButtonClick();
      break;
    case Command::NextSong:
      f.nextButtonClick();
      break;
    case Command::Pause:
      f.pauseButtonClick();
      break;
    case Command::RandomSelect10:
      f.RandomSelect10ActionExecute();
      break;
    case Command::Search:
      f.menuSearchButtonClick();
      break;
    case Command::ClearPlaylist:
      f.clearButtonClick();
      break;
    case Command::ResetPlaylist:
      control.stopButtonClick();
      break;
    case Command::ShowPlaylist:
      f.PlaylistButton1Click();
      break;
    case Command::RadioToggle:
      f.radioButtonClick();
      break;
    case Command::CDRipper:
      f.ripCDButtonClick();
      break;
    case Command::ChangeVisualization:
      f.VisualizationButton1Click();
      break;
    case Command::ChangeVolume:
      f.volumeButton1Click();
      break;
    case Command::VolumeUp:
      f.volUpBtnClick();
      break;
    case Command::VolumeDown:
      f.volDownBtnClick();
      break;
    case Command::Help:
      f.helpButtonClick();
      break;
    case Command::Minimize:
      f.MinimizeClick();
      break;
    case Command::Exit:
      f.exitButtonClick();
      break;
    case Command::PreviousSong:
      f.playerWindow_->PlayPreviousSong();
      break;
    case Command::Sleep:
      f.sleepBtnClick();
      break;
    case Command::Shutdown:
      f.shutdownBtnClick();
      break;
    case Command::PlayNow:
      f.playerWindow_->PlayNow();
      break;
    case Command::SelectAll:
      f.SelectAllClick();
      break;
    case Command::DeSelectAll:
      f.DeSelectAllClick();
      break;
    case Command::IncrementSongPosition:
      control.IncrementSongPositionClick();
      break;
    case Command::DecrementSongPosition:
      control.DecrementSongPositionClick();
      break;
    case Command::MonitorOff:
      f.MonitorOff();
      break;
  }
}

bool MainFormSkinButtonCommands::HasFocus(List list) const {
  QWidget* widget = list == List::Browser ? static_cast<QWidget*>(form_.ui_->QuivLibraryControl)
                                          : static_cast<QWidget*>(form_.ui_->QuivSongControl);
  QWidget* focus = form_.focusWidget();
  return focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
}

void MainFormSkinButtonCommands::MoveSelection(List list, bool up) {
  TQuivListControl* control = list == List::Browser
                                  ? static_cast<TQuivListControl*>(form_.ui_->QuivLibraryControl)
                                  : static_cast<TQuivListControl*>(form_.ui_->QuivSongControl);
  if (up) {
    control->MoveUp(true);
  } else {
    control->MoveDown(true);
  }
}

bool MainFormSkinButtonCommands::PlayingVideo() const { return form_.player_->Start().IsPlayingVideo(); }

void MainFormSkinButtonCommands::FullScreenVideo() { form_.ui_->WMP->setFullScreen(true); }
