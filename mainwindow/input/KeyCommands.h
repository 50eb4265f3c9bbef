#pragma once
// What the main window's key handler acts on: the window's commands, its
// lists and its focus. The main window implements it; tests use a recorder.

#include <QString>
#include <Qt>

#include "mainwindow/input/WindowCommand.h"

class KeyCommands {
 public:
  // Where a key press was raised.
  enum class Source { Window, Browser, SongList, RadioTree };
  // The commands a [ShortCuts] text runs.
  using Command = WindowCommand;

  virtual ~KeyCommands() = default;

  // A library scan or a library clean-up runs: keys are swallowed.
  virtual bool LibraryBusy() const = 0;
  virtual bool ZoomOptionOn() const = 0;
  // Puts the enlarged visualisation back in its skin rectangle; false (and
  // logged) when the skin has no rectangle for it.
  virtual bool UndoZoom() = 0;
  // The credit keys' handler (debug mode only): false when it used the key.
  virtual bool CreditKeyPassesOn(int key, Qt::KeyboardModifiers modifiers) = 0;
  // The shortcut password of the queue commands; false when refused.
  virtual bool ShortcutAllowed() = 0;

  virtual void SelectSong() = 0;
  virtual void ConnectRadioStation() = 0;
  virtual void NextSubLibrary() = 0;
  virtual void PrevSubLibrary() = 0;
  // The last focused control gets the focus back when the window shows.
  virtual void FocusBack() = 0;
  virtual bool WindowVisible() const = 0;
  virtual void FocusBrowser() = 0;
  virtual bool SongListHasSongs() const = 0;
  virtual void FocusSongList() = 0;
  virtual void SelectAll() = 0;
  virtual void DeSelectAll() = 0;
  virtual void Run(Command command, Source source) = 0;
};
