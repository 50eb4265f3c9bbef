#pragma once
// What the skin's buttons act on: the window's commands, its two lists'
// selections and the video player. The main window implements it; tests use
// a recorder.

#include "mainwindow/input/WindowCommand.h"

class SkinButtonCommands {
 public:
  // The commands a button runs without asking anything first.
  using Command = WindowCommand;
  // The lists whose selection the arrow buttons move.
  enum class List { Browser, SongList };

  virtual ~SkinButtonCommands() = default;

  virtual void Run(Command command) = 0;
  // The list or one of its children holds the keyboard focus.
  virtual bool HasFocus(List list) const = 0;
  // Moves the list's selection one row up or down.
  virtual void MoveSelection(List list, bool up) = 0;
  virtual bool PlayingVideo() const = 0;
  // The main window's media player switches to full screen.
  virtual void FullScreenVideo() = 0;
};
