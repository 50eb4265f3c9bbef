/*
 * Turns the calls of the dialog's pages into calls on the objects the factory hands out, fetched
 * anew each time rather than kept here, and answers readiness from the import state.
 */
#include "jukebox/partners/JukeboxServicePages.h"

#include "core/TQuivFactory.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "library/TSongSearchForm.h"
#include "settings/TSettingsForm.h"
#include "streaming/thread/TSpotifyThread.h"

JukeboxServicePages::JukeboxServicePages(ImportState& importState, TQuivFactory& factory,
                                         TSettingsForm* dialog)
    : importState_(importState), factory_(factory), dialog_(dialog) {
  if (dialog_) dialog_->SetServiceTargets(this);
}

JukeboxServicePages::~JukeboxServicePages() {
  // A dialog deleted earlier leaves the guarded pointer null, so it is not called here; one still
  // alive must drop its pointer before this object goes.
  if (dialog_) dialog_->SetServiceTargets(nullptr);
}

bool JukeboxServicePages::ApplicationReady() const {
  return importState_.Value() == ImportState::kApplicationReady;
}

void JukeboxServicePages::RestartRemoteControl() { factory_.ResetRemoteController(); }

void JukeboxServicePages::StreamingLogin(const QString& userName, const QString& password) {
  factory_.GetSpotifyThread()->Login(userName, password);
}

void JukeboxServicePages::StreamingLogout() { factory_.GetSpotifyThread()->Logout(); }

void JukeboxServicePages::SetSearchStreamingButtonsVisible(bool visible) {
  factory_.GetSongSearchForm()->SetSpotifyButtonsVisible(visible);
}
