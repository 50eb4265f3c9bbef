#pragma once
// The player as the settings dialog's remote-control and streaming pages see it. Registers with
// the dialog when made and lets go of it when the window goes.

#include <QPointer>

#include "settings/ServicePagesTargets.h"

class TMainForm;
class TSettingsForm;

class MainFormServicePages : public ServicePagesTargets {
 public:
  // The window outlives this; the dialog may go first.
  MainFormServicePages(TMainForm& form, TSettingsForm* dialog);
  ~MainFormServicePages() override;
  MainFormServicePages(const MainFormServicePages&) = delete;
  MainFormServicePages& operator=(const MainFormServicePages&) = delete;

  bool ApplicationReady() const override;
  void RestartRemoteControl() override;
  void StreamingLogin(const QString& userName, const QString& password) override;
  void StreamingLogout() override;
  void SetSearchStreamingButtonsVisible(bool visible) override;

 private:
  TMainForm& form_;
  QPointer<TSettingsForm> dialog_;
};
