#include "mainwindow/MainFormKeyCommands.h"

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/LibraryScanMode.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/input/FocusMemory.h"
#include "platform/keys/KeyText.h"
#include "playback/CreditKeys.h"
#include "settings/AccessPasswords.h"

bool MainFormKeyCommands::LibraryBusy() const { return LibraryScanMode != 0; }

bool MainFormKeyCommands::ZoomOptionOn() const {
  return OptionFlags::isPropertyOn(OptionCaption::kZoomVisualisationWhenNotTouched);
}

bool MainFormKeyCommands::UndoZoom() { return window_.UndoZoom(); }

bool MainFormKeyCommands::CreditKeyPassesOn(int key, Qt::KeyboardModifiers modifiers) {
  bool passOn = true;
  credits_.KeyDown(KeyText::ShortCutText(key, modifiers), passOn);
  return passOn;
}

bool MainFormKeyCommands::ShortcutAllowed() { return passwords_.checkShortcutPassword(); }

void MainFormKeyCommands::SelectSong() { songs_.SelectSong(); }

void MainFormKeyCommands::ConnectRadioStation() { window_.radioTreeViewDblClick(); }

void MainFormKeyCommands::NextSubLibrary() { browser_.NextSubLibrary(true); }

void MainFormKeyCommands::PrevSubLibrary() { browser_.PrevSubLibrary(true); }

void MainFormKeyCommands::FocusBack() { focus_.FocusBack(); }

bool MainFormKeyCommands::WindowVisible() const { return window_.isVisible(); }

void MainFormKeyCommands::FocusBrowser() { browser_.setFocus(Qt::OtherFocusReason); }

bool MainFormKeyCommands::SongListHasSongs() const { return songs_.Count() > 0; }

void MainFormKeyCommands::FocusSongList() { songs_.setFocus(Qt::OtherFocusReason); }

void MainFormKeyCommands::SelectAll() { window_.SelectAllClick(); }

void MainFormKeyCommands::DeSelectAll() { window_.DeSelectAllClick(); }

void MainFormKeyCommands::Run(Command command, Source) { window_.RunWindowCommand(command); }
