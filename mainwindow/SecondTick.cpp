/*
 * Runs the steps of one tick in a fixed order under two flags: busy_ turns away a nested call,
 * while stopped_, once set, is not cleared again and ends the tick at the next check between
 * steps.
 */
#include "mainwindow/SecondTick.h"

#include <exception>

#include "mainwindow/TickSteps.h"
#include "platform/log/Log.h"

void SecondTick::Run() {
  if (busy_ || stopped_) return;
  busy_ = true;
  steps_.SetTimerEnabled(false);
  try {
    runSteps();
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("Exception caught in secondTimerTimer. ") + QString::fromUtf8(e.what()));
  } catch (...) {
    Log::error(QStringLiteral("Exception caught in secondTimerTimer. "));
  }
  // A Stop() made during the steps has already switched the timer off; switching it on here would
  // undo that.
  if (!stopped_) steps_.SetTimerEnabled(true);
  busy_ = false;
}

void SecondTick::Stop() {
  stopped_ = true;
  steps_.SetTimerEnabled(false);
}

void SecondTick::runSteps() {
  // Each step may open a box, and the player may have closed by the time it returns.
  steps_.CheckLibraryFocus();
  if (stopped_) return;
  steps_.CheckScreenSize();
  if (stopped_) return;
  steps_.UpdateTrayAnimation();
  if (stopped_) return;
  if (!steps_.CheckImportState() || stopped_) return;
  if (!steps_.CheckVideoState() || stopped_) return;
  if (!steps_.HandleRadioTick() || stopped_) return;
  if (steps_.OnlyCountdown()) {
    steps_.CountdownTick();
    return;
  }
  steps_.PlaySteps();
}
