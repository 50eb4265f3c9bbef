/*
 * Passes the settings dialog's device choices straight to the audio engine and hands the engine's
 * result back unchanged. The dialog holds a pointer to this object from constructor to destructor.
 */
#include "mainwindow/MainFormAudioSettings.h"

#include "library/LibraryViews.h"
#include "playback/TAudioHandler.h"
#include "settings/TSettingsForm.h"

MainFormAudioSettings::MainFormAudioSettings(TAudioHandler& engine, LibraryViews& views,
                                             TSettingsForm* dialog)
    : engine_(engine), views_(views), dialog_(dialog) {
  if (dialog_) dialog_->SetAudioTargets(this);
}

MainFormAudioSettings::~MainFormAudioSettings() {
  // A dialog destroyed first has already turned the QPointer null, so the call is skipped.
  if (dialog_) dialog_->SetAudioTargets(nullptr);
}

int MainFormAudioSettings::SetPlaybackDevice(int device) { return engine_.SetPlaybackDevice(device); }

int MainFormAudioSettings::SetPreviewDevice(int device) { return engine_.SetPreviewDevice(device); }

void MainFormAudioSettings::PreviewSwitched(bool on) {
  // The preview stream is freed on switching on as well as off, before the buttons change.
  engine_.FreePreview();
  views_.ShowPreviewButtons(on);
}
