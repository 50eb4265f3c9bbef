/*
 * Binds itself to the volume dialog on construction and answers its calls from the settings
 * dialog.
 */
#include "mainwindow/MainFormVolumePartner.h"

#include "playback/TVolumeForm.h"
#include "settings/TSettingsForm.h"

MainFormVolumePartner::MainFormVolumePartner(TSettingsForm& settings, TVolumeForm& dialog)
    : settings_(settings), dialog_(&dialog) {
  dialog.SetPartner(this);
}

MainFormVolumePartner::~MainFormVolumePartner() {
  // The pointer is null once the dialog is deleted. A dialog that has since been given another
  // partner keeps it.
  if (dialog_ && dialog_->Partner() == this) dialog_->SetPartner(nullptr);
}

AudioValues& MainFormVolumePartner::Volumes() { return *settings_.audioValues(); }

int MainFormVolumePartner::MicrophonePosition() { return settings_.MicrophonePosition(); }

void MainFormVolumePartner::SetMicrophonePosition(int position) { settings_.SetMicrophonePosition(position); }

bool MainFormVolumePartner::MicrophoneAvailable() { return settings_.MicrophoneAvailable(); }

void MainFormVolumePartner::SaveSettings() { settings_.SaveSettings(); }
