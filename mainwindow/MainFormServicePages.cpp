#include "mainwindow/MainFormServicePages.h"

#include "core/TQuivFactory.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "library/TSongSearchForm.h"
#include "mainwindow/TMainForm.h"
#include "settings/TSettingsForm.h"
#include "streaming/thread/TSpotifyThread.h"

MainFormServicePages::MainFormServicePages(TMainForm& form, TSettingsForm* dialog) : form_(form), dialog_(dialog) {
  if (dialog_) dialog_->SetServiceTargets(this);
}

MainFormServicePages::~MainFormServicePages() {
  if (dialog_) dialog_->SetServiceTargets(nullptr);
}

bool MainFormServicePages::ApplicationReady() const {
  return form_.Library().State().Value() == ImportState::kApplicationReady;
}

void MainFormServicePages::RestartRemoteControl() { GetFactory()->ResetRemoteController(); }

void MainFormServicePages::StreamingLogin(const QString& userName, const QString& password) {
  GetFactory()->GetSpotifyThread()->Login(userName, password);
}

void MainFormServicePages::StreamingLogout() { GetFactory()->GetSpotifyThread()->Logout(); }

void MainFormServicePages::SetSearchStreamingButtonsVisible(bool visible) {
  GetFactory()->GetSongSearchForm()->SetSpotifyButtonsVisible(visible);
}
