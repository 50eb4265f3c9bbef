#pragma once
// The main window as the access locks see it: the "Password required!" window
// asks, and the guest's control gets its focus back after it.

#include "settings/AccessPasswordPrompt.h"

class TMainForm;

class MainFormPasswordPrompt : public AccessPasswordPrompt {
 public:
  explicit MainFormPasswordPrompt(TMainForm& form) : form_(form) {}

  std::optional<QString> AskPassword() override;
  void FocusBack() override;

 private:
  TMainForm& form_;
};
