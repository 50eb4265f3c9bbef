// The power commands: the sleep timer's steps, the shutdown of the computer
// and the monitor, through the system's power backend.

#include "jukebox/Jukebox.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/MainFormPowerTargets.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/idle/SecurityTick.h"
#include "mainwindow/power/MainFormPowerCommands.h"
#include "mainwindow/power/ShutdownCommand.h"
#include "mainwindow/power/SleepCommand.h"
#include "platform/log/Log.h"
#include "platform/power/PowerBackend.h"
#include "settings/AccessPasswords.h"

// Wires the power commands for the window and forwards its handlers to them. The backend belongs
// to the jukebox and is kept here as a plain pointer, while the targets and the three command
// objects are owned by the parts. Each object is built from references to earlier ones, so the
// passwords and the security tick must exist before this runs, and the statements cannot be
// reordered.
void MainFormAssembly::CreatePowerCommands() {
  parts_->powerBackend = &jukebox_.OpenPower();
  parts_->powerTargets = std::make_unique<MainFormPowerTargets>(*parts_->passwords, *window_);
  parts_->shutdownCommand =
      std::make_unique<ShutdownCommand>(*parts_->powerTargets, *parts_->powerBackend, *parts_->securityTick);
  parts_->sleepCommand = std::make_unique<SleepCommand>(*parts_->powerTargets, *parts_->securityTick);
  parts_->powerCommands =
      std::make_unique<MainFormPowerCommands>(*parts_->shutdownCommand, *parts_->sleepCommand);
}

void TMainForm::shutdownBtnClick() {
  Log::MethodScope scope(QStringLiteral("shutdownBtnClick"));
  parts_->shutdownCommand->Click();
}

void TMainForm::DoShutdown() { parts_->shutdownCommand->DoShutdown(); }

void TMainForm::sleepBtnClick() {
  Log::MethodScope scope(QStringLiteral("sleepBtnClick"));
  parts_->sleepCommand->Click();
}

void TMainForm::DoSleep() { parts_->sleepCommand->DoSleep(); }

void TMainForm::MonitorOff() {
  Log::MethodScope scope(QStringLiteral("MonitorOff"));
  // Goes straight to the backend with no command object between, so it only needs the pointer set
  // by CreatePowerCommands.
  parts_->powerBackend->MonitorOff();
}
