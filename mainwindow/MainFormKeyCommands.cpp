/*
 * Answers the key handler's questions and carries out its commands by passing them on to the
 * window, its two lists, the player's credit keys or the password check. Nothing is remembered
 * between calls: an answer is read at the moment of asking.
 */
#include "mainwindow/MainFormKeyCommands.h"

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/LibraryScanMode.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/input/FocusMemory.h"
#include "platform/keys/KeyText.h"
#include "playback/Player.h"
#include "settings/AccessPasswords.h"
#include "ui_TMainForm.h"

// Every scan mode other than 0 counts as busy.
bool MainFormKeyCommands::LibraryBusy() const { return LibraryScanMode != 0; }

bool MainFormKeyCommands::ZoomOptionOn() const {
  return OptionFlags::isPropertyOn(OptionCaption::kZoomVisualisationWhenNotTouched);
}

bool MainFormKeyCommands::UndoZoom() { return form_.UndoZoom(); }

bool MainFormKeyCommands::CreditKeyPassesOn(int key, Qt::KeyboardModifiers modifiers) {
  // Starts as true, so a key that the credit keys leave alone goes on to its other uses.
  bool passOn = true;
  form_.player_->Credits().KeyDown(KeyText::ShortCutText(key, modifiers), passOn);
  return passOn;
}

bool MainFormKeyCommands::ShortcutAllowed() { return form_.Passwords().checkShortcutPassword(); }

void MainFormKeyCommands::SelectSong() { form_.ui_->QuivSongControl->SelectSong(); }

void MainFormKeyCommands::ConnectRadioStation() { form_.radioTreeViewDblClick(); }

void MainFormKeyCommands::NextSubLibrary() { form_.ui_->QuivLibraryControl->NextSubLibrary(true); }

void MainFormKeyCommands::PrevSubLibrary() { form_.ui_->QuivLibraryControl->PrevSubLibrary(true); }

void MainFormKeyCommands::FocusBack() { form_.focusMemory_->FocusBack(); }

bool MainFormKeyCommands::WindowVisible() const { return form_.isVisible(); }

// The reason tells the control that focus came from code, not from Tab or a mouse click.
void MainFormKeyCommands::FocusBrowser() { form_.ui_->QuivLibraryControl->setFocus(Qt::OtherFocusReason); }

bool MainFormKeyCommands::SongListHasSongs() const { return form_.ui_->QuivSongControl->Count() > 0; }

void MainFormKeyCommands::FocusSongList() { form_.ui_->QuivSongControl->setFocus(Qt::OtherFocusReason); }

void MainFormKeyCommands::SelectAll() { form_.SelectAllClick(); }

void MainFormKeyCommands::DeSelectAll() { form_.DeSelectAllClick(); }

// The source is left unnamed because it makes no difference here: a command runs the same way
// wherever it came from.
void MainFormKeyCommands::Run(Command command, Source) { form_.RunWindowCommand(command); }
