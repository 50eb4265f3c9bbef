#pragma once
// The player as the settings dialog's remote-control and streaming pages see it. Registers with
// the dialog when made and lets go of it when its owner lets it go.

#include <QPointer>

#include "settings/ServicePagesTargets.h"

class ImportState;
class TQuivFactory;
class TSettingsForm;

class JukeboxServicePages : public ServicePagesTargets {
 public:
  // The import state and the factory (the remote server, the streaming thread and the song search
  // window, each made on first use) outlive this; the dialog may go first.
  JukeboxServicePages(ImportState& importState, TQuivFactory& factory, TSettingsForm* dialog);
  ~JukeboxServicePages() override;
  JukeboxServicePages(const JukeboxServicePages&) = delete;
  JukeboxServicePages& operator=(const JukeboxServicePages&) = delete;

  bool ApplicationReady() const override;
  void RestartRemoteControl() override;
  void StreamingLogin(const QString& userName, const QString& password) override;
  void StreamingLogout() override;
  void SetSearchStreamingButtonsVisible(bool visible) override;

 private:
  ImportState& importState_;
  TQuivFactory& factory_;
  QPointer<TSettingsForm> dialog_;
};
