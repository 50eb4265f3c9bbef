#include "mainwindow/MainFormKeyCommands.h"

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/LibraryScanMode.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "mainwindow/MainFormPlayerWindow.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/input/FocusMemory.h"
#include "playback/PlayControl.h"
#include "playback/Player.h"
#include "ui_TMainForm.h"

bool MainFormKeyCommands::LibraryBusy() const { return LibraryScanMode != 0; }

bool MainFormKeyCommands::ZoomOptionOn() const {
  return OptionFlags::isPropertyOn(OptionCaption::kZoomVisualisationWhenNotTouched);
}

bool MainFormKeyCommands::UndoZoom() { return form_.UndoZoom(); }

// The credit keys arrive with the credit mode; until then every key passes on.
bool MainFormKeyCommands::CreditKeyPassesOn(int, Qt::KeyboardModifiers) { return true; }

bool MainFormKeyCommands::ShortcutAllowed() { return form_.playerWindow_->CheckShortcutPassword(); }

void MainFormKeyCommands::SelectSong() { form_.ui_->QuivSongControl->SelectSong(); }

void MainFormKeyCommands::ConnectRadioStation() { form_.radioTreeViewDblClick(); }

void MainFormKeyCommands::NextSubLibrary() { form_.ui_->QuivLibraryControl->NextSubLibrary(true); }

void MainFormKeyCommands::PrevSubLibrary() { form_.ui_->QuivLibraryControl->PrevSubLibrary(true); }

void MainFormKeyCommands::FocusBack() { form_.focusMemory_->FocusBack(); }

bool MainFormKeyCommands::WindowVisible() const { return form_.isVisible(); }

void MainFormKeyCommands::FocusBrowser() { form_.ui_->QuivLibraryControl->setFocus(Qt::OtherFocusReason); }

bool MainFormKeyCommands::SongListHasSongs() const { return form_.ui_->QuivSongControl->Count() > 0; }

void MainFormKeyCommands::FocusSongList() { form_.ui_->QuivSongControl->setFocus(Qt::OtherFocusReason); }

void MainFormKeyCommands::SelectAll() { form_.SelectAllClick(); }

void MainFormKeyCommands::DeSelectAll() { form_.DeSelectAllClick(); }

void MainFormKeyCommands::Run(Command command, Source) {
  TMainForm& f = form_;
  PlayControl& control = f.player_->Control();
  switch (command) {
    case Command::PlayNext:
      f.nextButtonClick();
      break;
    case Command::ModifyQueue:
      f.ModifyQueueClick();
      break;
    case Command::ClearPlaylist:
      f.clearButtonClick();
      break;
    case Command::ResetPlaylist:
      control.stopButtonClick();
      break;
    case Command::FindSong:
      f.menuSearchButtonClick();
      break;
    case Command::Pause:
      f.pauseButtonClick();
      break;
    case Command::Settings:
      f.settingsButtonClick();
      break;
    case Command::Exit:
      f.exitButtonClick();
      break;
    case Command::RadioToggle:
      f.radioButtonClick();
      break;
    case Command::PlayPreviousSong:
      f.playerWindow_->PlayPreviousSong();
      break;
    case Command::IncrementSongPosition:
      control.IncrementSongPositionClick();
      break;
    case Command::DecrementSongPosition:
      control.DecrementSongPositionClick();
      break;
    case Command::PlayNow:
      f.playerWindow_->PlayNow();
      break;
    case Command::Help:
      f.helpButtonClick();
      break;
    case Command::VolumeUp:
      f.volUpBtnClick();
      break;
    case Command::VolumeDown:
      f.volDownBtnClick();
      break;
    case Command::MonitorOff:
      f.MonitorOff();
      break;
    case Command::Shutdown:
      f.shutdownBtnClick();
      break;
    case Command::SleepTimer:
      f.sleepBtnClick();
      break;
  }
}
