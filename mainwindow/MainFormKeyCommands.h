/*
 * Lets the key handler work against the KeyCommands interface without knowing the main window or
 * its controls. The object holds only references handed to its constructor, so it owns none of
 * them and has no state of its own to keep in step.
 */
#pragma once
// The main window's side of the key handler: its commands (through its public
// ones), lists and focus, the credit keys and the shortcut password.

#include "mainwindow/input/KeyCommands.h"

// Forward declarations are enough here, as these types appear only as references.
class AccessPasswords;
class CreditKeys;
class FocusMemory;
class TMainForm;
class TQuivLibraryControl;
class TQuivSongControl;

class MainFormKeyCommands : public KeyCommands {
 public:
  // All outlive this.
  MainFormKeyCommands(TMainForm& window, TQuivLibraryControl& browser, TQuivSongControl& songs,
                      FocusMemory& focus, CreditKeys& credits, AccessPasswords& passwords)
      : window_(window),
        browser_(browser),
        songs_(songs),
        focus_(focus),
        credits_(credits),
        passwords_(passwords) {}

  bool LibraryBusy() const override;
  bool ZoomOptionOn() const override;
  bool UndoZoom() override;
  // True means the key was not used up and should still get its other handling.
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
  // Being references, these are bound once at construction and also rule out assigning one object
  // to another.
  TMainForm& window_;
  TQuivLibraryControl& browser_;
  TQuivSongControl& songs_;
  FocusMemory& focus_;
  CreditKeys& credits_;
  AccessPasswords& passwords_;
};
