// The power commands: the sleep timer's steps, the shutdown of the computer
// and the monitor, through the system's power backend.

#include "mainwindow/MainFormPowerTargets.h"
#include "mainwindow/TMainForm.h"
#include "jukebox/Jukebox.h"
#include "mainwindow/power/MainFormPowerCommands.h"
#include "mainwindow/idle/SecurityTick.h"
#include "mainwindow/power/ShutdownCommand.h"
#include "mainwindow/power/SleepCommand.h"
#include "platform/log/Log.h"
#include "platform/power/PowerBackend.h"
#include "settings/AccessPasswords.h"

void TMainForm::CreatePowerCommands() {
  powerBackend_ = &jukebox_.OpenPower();
  powerTargets_ = std::make_unique<MainFormPowerTargets>(*passwords_, *this);
  shutdownCommand_ = std::make_unique<ShutdownCommand>(*powerTargets_, *powerBackend_, *securityTick_);
  sleepCommand_ = std::make_unique<SleepCommand>(*powerTargets_, *securityTick_);
  powerCommands_ = std::make_unique<MainFormPowerCommands>(*shutdownCommand_, *sleepCommand_);
}

void TMainForm::shutdownBtnClick() {
  Log::MethodScope scope(QStringLiteral("shutdownBtnClick"));
  shutdownCommand_->Click();
}

void TMainForm::DoShutdown() { shutdownCommand_->DoShutdown(); }

void TMainForm::sleepBtnClick() {
  Log::MethodScope scope(QStringLiteral("sleepBtnClick"));
  sleepCommand_->Click();
}

void TMainForm::DoSleep() { sleepCommand_->DoSleep(); }

void TMainForm::MonitorOff() {
  Log::MethodScope scope(QStringLiteral("MonitorOff"));
  powerBackend_->MonitorOff();
}
