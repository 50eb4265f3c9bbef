#pragma once
// The main window's side of the key handler: its commands, lists and focus.

#include "mainwindow/input/KeyCommands.h"

class TMainForm;

class MainFormKeyCommands : public KeyCommands {
 public:
  explicit MainFormKeyCommands(TMainForm& form) : form_(form) {}

  bool LibraryBusy() const override;
  bool ZoomOptionOn() const override;
  bool UndoZoom() override;
  bool CreditKeyPassesOn(int key, Qt::KeyboardModifiers modifiers) override;
  bool ShortcutAllowed() override;
  void SelectSong() override;
  void ConnectRadioStation() override;
  void NextSubLibrary() override;
  void PrevSubLibrary() override;
  void FocusBack() override;
  bool WindowVisible() const override;
  void FocusBrowser() override;
  bool SongListHasSongs() const override;
  void FocusSongList() override;
  void SelectAll() override;
  void DeSelectAll() override;
  void Run(Command command, Source source) override;

 private:
  TMainForm& form_;
};
