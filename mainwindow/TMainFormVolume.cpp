// The main window's change-volume command: the volume dialog over the player, bound to the
// settings dialog whose sliders it mirrors.

#include "core/TQuivFactory.h"
#include "mainwindow/MainFormVolumePartner.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/input/FocusMemory.h"
#include "platform/log/Log.h"
#include "playback/TVolumeForm.h"
#include "settings/AccessPasswords.h"
#include "settings/TSettingsForm.h"

void TMainForm::ConnectVolumeDialog() {
  volumePartner_ = std::make_unique<MainFormVolumePartner>(*settingsForm_, *GetFactory()->GetVolumeForm());
}

void TMainForm::volumeButton1Click() {
  Log::MethodScope scope(QStringLiteral("volumeButton1Click"));
  if (!passwords_->checkVolumePassword()) return;
  GetFactory()->GetVolumeForm()->exec();
  focusMemory_->FocusBack();
}
