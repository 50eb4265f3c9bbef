#pragma once
// The window's shutdown and sleep commands as the jukebox's remote targets start them.

#include "jukebox/PowerCommands.h"
#include "mainwindow/power/ShutdownCommand.h"
#include "mainwindow/power/SleepCommand.h"

class MainFormPowerCommands : public PowerCommands {
 public:
  // Both outlive this.
  MainFormPowerCommands(ShutdownCommand& shutdown, SleepCommand& sleep)
      : shutdown_(shutdown), sleep_(sleep) {}

  void DoShutdown() override { shutdown_.DoShutdown(); }
  void DoSleep() override { sleep_.DoSleep(); }

 private:
  ShutdownCommand& shutdown_;
  SleepCommand& sleep_;
};
