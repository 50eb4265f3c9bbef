// The secondary monitor's display mode: set for full-screen visualisation there,
// put back when the option goes off and when the player closes.

#include <QGuiApplication>
#include <QScreen>

#include "mainwindow/SecondaryMonitorMode.h"
#include "mainwindow/TMainForm.h"
#include "platform/display/DisplayModeBackend.h"
#include "platform/display/MakeDisplayModeBackend.h"

void TMainForm::CreateSecondaryMonitorMode(const DisplayModeSnapshot& secondaryDisplayMode) {
  displayModeBackend_ = MakeDisplayModeBackend();
  secondaryMonitorMode_ = std::make_unique<SecondaryMonitorMode>(*displayModeBackend_, secondaryDisplayMode);
}

void TMainForm::SetSecondaryMonitorRes() { secondaryMonitorMode_->Set(); }

void TMainForm::RestoreSecondaryMonitorRes() { secondaryMonitorMode_->Restore(); }

std::optional<QRect> TMainForm::SecondaryMonitorGeometry() const {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (secondaryMonitor < 0 || secondaryMonitor >= screens.size()) return std::nullopt;
  return screens.at(secondaryMonitor)->geometry();
}
