#pragma once
// The main window's side of the skin buttons' dispatcher: its commands, its
// two lists and its media player.

#include "mainwindow/input/SkinButtonCommands.h"

class TMainForm;

class MainFormSkinButtonCommands : public SkinButtonCommands {
 public:
  explicit MainFormSkinButtonCommands(TMainForm& form) : form_(form) {}

  void Run(Command command) override;
  bool HasFocus(List list) const override;
  void MoveSelection(List list, bool up) override;
  bool PlayingVideo() const override;
  void FullScreenVideo() override;

 private:
  TMainForm& form_;
};
