// The secondary monitor's display mode: set for full-screen visualisation there,
// put back when the option goes off and when the player closes.

#include <QGuiApplication>
#include <QScreen>

#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/SecondaryMonitorMode.h"
#include "mainwindow/TMainForm.h"
#include "platform/display/DisplayModeBackend.h"
#include "platform/display/MakeDisplayModeBackend.h"

void MainFormAssembly::CreateSecondaryMonitorMode(const DisplayModeSnapshot& secondaryDisplayMode) {
  parts_->displayModeBackend = MakeDisplayModeBackend();
  parts_->secondaryMonitorMode =
      std::make_unique<SecondaryMonitorMode>(*parts_->displayModeBackend, secondaryDisplayMode);
}

void TMainForm::SetSecondaryMonitorRes() { parts_->secondaryMonitorMode->Set(); }

void TMainForm::RestoreSecondaryMonitorRes() { parts_->secondaryMonitorMode->Restore(); }

std::optional<QRect> TMainForm::SecondaryMonitorGeometry() const {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (secondaryMonitor < 0 || secondaryMonitor >= screens.size()) return std::nullopt;
  return screens.at(secondaryMonitor)->geometry();
}
