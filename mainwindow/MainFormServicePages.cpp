/*
 * Serves the settings dialog's remote-control and streaming pages by passing their commands to the
 * object factory's services and windows. It registers with the dialog on construction and
 * withdraws on destruction, and either step is skipped when there is no dialog.
 */
#include "mainwindow/MainFormServicePages.h"

#include "core/TQuivFactory.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "library/TSongSearchForm.h"
#include "settings/TSettingsForm.h"
#include "streaming/thread/TSpotifyThread.h"

MainFormServicePages::MainFormServicePages(ImportState& importState, TQuivFactory& factory,
                                           TSettingsForm* dialog)
    : importState_(importState), factory_(factory), dialog_(dialog) {
  if (dialog_) dialog_->SetServiceTargets(this);
}

MainFormServicePages::~MainFormServicePages() {
  // Clears the dialog's targets without asking whose they are, so bind only one of these objects
  // to a dialog at a time.
  if (dialog_) dialog_->SetServiceTargets(nullptr);
}

// Only the exact ready value counts; every other import state answers false.
bool MainFormServicePages::ApplicationReady() const {
  return importState_.Value() == ImportState::kApplicationReady;
}

void MainFormServicePages::RestartRemoteControl() { factory_.ResetRemoteController(); }

void MainFormServicePages::StreamingLogin(const QString& userName, const QString& password) {
  factory_.GetSpotifyThread()->Login(userName, password);
}

void MainFormServicePages::StreamingLogout() { factory_.GetSpotifyThread()->Logout(); }

void MainFormServicePages::SetSearchStreamingButtonsVisible(bool visible) {
  factory_.GetSongSearchForm()->SetSpotifyButtonsVisible(visible);
}
