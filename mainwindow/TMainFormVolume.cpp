// The main window's change-volume command: the volume dialog over the player, bound to the
// settings dialog whose sliders it mirrors.

#include "core/TQuivFactory.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/MainFormVolumePartner.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/input/FocusMemory.h"
#include "platform/log/Log.h"
#include "playback/TVolumeForm.h"
#include "settings/AccessPasswords.h"
#include "settings/TSettingsForm.h"

void MainFormAssembly::ConnectVolumeDialog() {
  parts_->volumePartner =
      std::make_unique<MainFormVolumePartner>(*parts_->settingsForm, *GetFactory()->GetVolumeForm());
}

void TMainForm::volumeButton1Click() {
  Log::MethodScope scope(QStringLiteral("volumeButton1Click"));
  if (!parts_->passwords->checkVolumePassword()) return;
  GetFactory()->GetVolumeForm()->exec();
  parts_->focusMemory->FocusBack();
}
