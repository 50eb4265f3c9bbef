/*
 * Gives the skin buttons their window commands, list movement and full-screen video. The list
 * argument picks between two controls, and any value other than Browser means the song list.
 */
#include "mainwindow/MainFormSkinButtonCommands.h"

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "mainwindow/TMainForm.h"
#include "platform/video/VideoPlayer.h"
#include "playback/Player.h"
#include "playback/SongStart.h"

void MainFormSkinButtonCommands::Run(Command command) { window_.RunWindowCommand(command); }

// A list has the focus when it, or a widget inside it, holds it: with the focus in a child of the
// browser, Browser gives true and Songs false. QWidget::focusWidget also remembers the window's
// last focused child while the window is inactive.
bool MainFormSkinButtonCommands::HasFocus(List list) const {
  QWidget* widget = list == List::Browser ? static_cast<QWidget*>(&browser_) : static_cast<QWidget*>(&songs_);
  QWidget* focus = window_.focusWidget();
  return focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
}

void MainFormSkinButtonCommands::MoveSelection(List list, bool up) {
  TQuivListControl* control = list == List::Browser ? static_cast<TQuivListControl*>(&browser_)
                                                    : static_cast<TQuivListControl*>(&songs_);
  if (up) {
    control->MoveUp(true);
  } else {
    control->MoveDown(true);
  }
}

bool MainFormSkinButtonCommands::PlayingVideo() const { return player_.Start().IsPlayingVideo(); }

void MainFormSkinButtonCommands::FullScreenVideo() { video_.setFullScreen(true); }
