/*
 * Turns a shutdown request into one backend call. The button path asks the exit password first,
 * then both paths meet in DoShutdown, which confirms, reads the bounded countdown and powers off.
 * The sleep timer is asked once, and that one answer both skips the box and is handed to the
 * backend.
 */
#include "mainwindow/power/ShutdownCommand.h"

#include "core/TPropertyStorage.h"
#include "mainwindow/idle/SecurityTick.h"
#include "mainwindow/power/PowerCommandTargets.h"
#include "platform/log/Log.h"
#include "platform/power/PowerBackend.h"

ShutdownCommand::ShutdownCommand(PowerCommandTargets& targets, PowerBackend& backend,
                                 const SecurityTick& sleepTimer)
    : targets_(targets), backend_(backend), sleepTimer_(sleepTimer) {}

void ShutdownCommand::Click() {
  if (targets_.ExitAllowed()) DoShutdown();
}

void ShutdownCommand::DoShutdown() {
  // A run-out sleep timer means nobody is there to confirm.
  const bool unattended = sleepTimer_.SleepRunOut();
  if (!unattended &&
      targets_.Ask(targets_.Translate(QStringLiteral("Do you really want to shutdown your computer?"))) !=
          PowerCommandTargets::kYes)
    return;

  // Read once, after the confirmation, so the backend and the message below use the same number of
  // seconds.
  const int countdown = countdownSeconds();
  if (!backend_.PowerOff(countdown, unattended)) {
    Log::error(QStringLiteral("Shutdown: the system refused to power off"));
    return;
  }
  // With a countdown of 0 there is no wait to announce.
  if (countdown > 0) {
    targets_.ShowOverlayMessage(targets_.Translate(QStringLiteral("The computer will shutdown in")) +
                                QLatin1Char(' ') + QString::number(countdown) + QLatin1Char(' ') +
                                targets_.Translate(QStringLiteral("seconds")));
  }
}

int ShutdownCommand::countdownSeconds() const {
  // A text that is no number reads as the default, 0.
  const int stored =
      TPropertyStorage::ReadInteger(QStringLiteral("TMainForm"), QStringLiteral("Shutdown - Countdown"), 0);
  // The result stays within 0 to 86400: -5 gives 0, 30 stays 30, and 90000 gives 86400 with a log
  // line.
  if (stored < 0) return 0;
  if (stored > kLongestCountdownSeconds) {
    Log::message(QStringLiteral("Shutdown: the countdown of %1 seconds is capped at %2 seconds")
                     .arg(stored)
                     .arg(kLongestCountdownSeconds));
    return kLongestCountdownSeconds;
  }
  return stored;
}
