#pragma once
// The main window's side of its two icon bars: a press on an entry runs the
// window's command of that entry (TMainFormIcons.cpp lists them).

#include "controls/IconBarClicks.h"

class TMainForm;

class MainFormIconCommands : public IconBarClicks {
 public:
  // The window outlives this; its command bar and exit bar tell the two apart.
  explicit MainFormIconCommands(TMainForm& window) : window_(window) {}

  void IconClicked(TQuivIconBarControl* sender, int entry) override;

 private:
  TMainForm& window_;
};
