#include "mainwindow/power/SleepCommand.h"

#include "mainwindow/idle/SecurityTick.h"
#include "mainwindow/power/PowerCommandTargets.h"

SleepCommand::SleepCommand(PowerCommandTargets& targets, SecurityTick& sleepTimer)
    : targets_(targets), sleepTimer_(sleepTimer) {}

void SleepCommand::Click() {
  // Switching a running timer cannot keep the player open longer than an hour, so needs no password.
  if (sleepTimer_.SleepMinutes() != 0 || targets_.ExitAllowed()) DoSleep();
}

void SleepCommand::DoSleep() {
  const int minutes = sleepTimer_.SleepMinutes() + kStepMinutes;
  const QString image = QStringLiteral("0");
  if (minutes <= kLongestMinutes) {
    sleepTimer_.SetSleepMinutesKeepingElapsed(minutes);
    // The whole sentence is translated as one, so a translation may order it freely.
    targets_.ShowHint(targets_.Translate(QStringLiteral("Sleep timer activated")),
                      targets_.Translate(QStringLiteral("Computer closes in %1 minutes").arg(minutes)), image,
                      kHintMs);
    return;
  }
  sleepTimer_.SetSleepMinutes(0);
  targets_.ShowHint(targets_.Translate(QStringLiteral("Sleep timer deactivated")),
                    targets_.Translate(QStringLiteral("The sleep timer has been deactivated...")), image,
                    kHintMs);
}
