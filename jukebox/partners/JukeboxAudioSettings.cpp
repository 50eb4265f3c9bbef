/*
 * Carries the settings dialog's device choices to the engine, and its pre-listen switch to the
 * engine and the song list's buttons.
 */
#include "jukebox/partners/JukeboxAudioSettings.h"

#include "library/LibraryViews.h"
#include "playback/TAudioHandler.h"
#include "settings/TSettingsForm.h"

JukeboxAudioSettings::JukeboxAudioSettings(TAudioHandler& engine, LibraryViews& views, TSettingsForm* dialog)
    : engine_(engine), views_(views), dialog_(dialog) {
  if (dialog_) dialog_->SetAudioTargets(this);
}

JukeboxAudioSettings::~JukeboxAudioSettings() {
  // The dialog may live on, so it must drop its pointer to this object; a dialog already gone
  // reads as null here.
  if (dialog_) dialog_->SetAudioTargets(nullptr);
}

int JukeboxAudioSettings::SetPlaybackDevice(int device) { return engine_.SetPlaybackDevice(device); }

int JukeboxAudioSettings::SetPreviewDevice(int device) { return engine_.SetPreviewDevice(device); }

void JukeboxAudioSettings::PreviewSwitched(bool on) {
  // The preview is freed whether the switch goes on or off; only the buttons follow the new state.
  engine_.FreePreview();
  views_.ShowPreviewButtons(on);
}
