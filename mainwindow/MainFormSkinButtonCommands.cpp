#include "mainwindow/MainFormSkinButtonCommands.h"

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "mainwindow/TMainForm.h"
#include "platform/video/VideoPlayer.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "ui_TMainForm.h"

void MainFormSkinButtonCommands::Run(Command command) { form_.RunWindowCommand(command); }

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
