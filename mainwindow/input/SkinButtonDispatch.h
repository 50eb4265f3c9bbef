#pragma once
// The skin's buttons: each carries the name of its function as its object
// name, and a click (or a double-click, which does the same) runs that
// function's command. It acts only through SkinButtonCommands, so it runs
// without the window.

#include <QString>

#include "mainwindow/input/SkinButtonCommands.h"

class SkinButtonDispatch {
 public:
  // The function of the button that switches the video to full screen, which
  // the window also looks for when it makes the skin's buttons.
  static inline const QString kFullScreenVideoFunction = QStringLiteral("FullScreenVideoFunction");

  // commands outlives the dispatcher.
  explicit SkinButtonDispatch(SkinButtonCommands& commands);

  // Runs the function the name stands for (compared case-sensitively); an
  // unknown name is only logged. Never throws: a failing command is logged.
  void Click(const QString& functionName);

 private:
  // Does nothing for a name that stands for no function.
  void Run(const QString& functionName);
  void MoveFocusedList(bool up);
  void FullScreenVideo();

  SkinButtonCommands& commands_;
};
