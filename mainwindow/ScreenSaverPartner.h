#pragma once
// What the screensaver window asks of the main window: only its right-click
// menu. The main window implements it (MainFormScreenSaverPartner); tests hand
// the screensaver a fake.

#include <QPoint>

class ScreenSaverPartner {
 public:
  virtual ~ScreenSaverPartner() = default;
  // Pops the main window's right-click menu up at a point of the screen.
  virtual void PopupMainMenu(QPoint globalPos) = 0;
};
