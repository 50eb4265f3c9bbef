#pragma once
// The settings dialog as the root commands run in it: the folder picker
// starting beside the last pick, the naming dialog, the warning balloon at the
// add button, the streaming switch and the dialog's controls. Owned by the dialog.

#include "library/MusicRootDialog.h"

class TSettingsForm;

class RootsPageDialog : public MusicRootDialog {
 public:
  explicit RootsPageDialog(TSettingsForm& form) : form_(form) {}

  QString PickFolder() override;
  QString AskName(const QString& folder, const QString& proposal) override;
  void Warn(const QString& title, const QString& text) override;
  bool StreamingSwitchOn() const override;
  void DisableControls() override;
  void EnableControls() override;
  void CloseDialog() override;

 private:
  TSettingsForm& form_;
};
