#include "mainwindow/MainFormAudioSettings.h"

#include "controls/TQuivSongControl.h"
#include "playback/TAudioHandler.h"
#include "settings/TSettingsForm.h"

MainFormAudioSettings::MainFormAudioSettings(TAudioHandler& engine, TQuivSongControl& songs,
                                             TSettingsForm* dialog)
    : engine_(engine), songs_(songs), dialog_(dialog) {
  if (dialog_) dialog_->SetAudioTargets(this);
}

MainFormAudioSettings::~MainFormAudioSettings() {
  if (dialog_) dialog_->SetAudioTargets(nullptr);
}

int MainFormAudioSettings::SetPlaybackDevice(int device) { return engine_.SetPlaybackDevice(device); }

int MainFormAudioSettings::SetPreviewDevice(int device) { return engine_.SetPreviewDevice(device); }

void MainFormAudioSettings::PreviewSwitched(bool on) {
  engine_.FreePreview();
  songs_.SetShowPreview(on);
  songs_.update();
}
