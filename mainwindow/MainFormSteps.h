#pragma once
// What the main window's step classes (its assembly, menus and shutdown) work on: the window, its
// form, the parts it owns and the jukebox it shows. The window makes them and outlives them.

class Jukebox;
class TMainForm;
struct MainFormParts;
namespace Ui {
class TMainForm;
}

class MainFormSteps {
 public:
  MainFormSteps(TMainForm& window, Ui::TMainForm& ui, MainFormParts& parts, ::Jukebox& jukebox)
      : window_(&window), ui_(&ui), parts_(&parts), jukebox_(jukebox) {}

 protected:
  TMainForm* const window_;
  Ui::TMainForm* const ui_;
  MainFormParts* const parts_;
  ::Jukebox& jukebox_;
};
