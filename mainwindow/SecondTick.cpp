#include "mainwindow/SecondTick.h"

#include <exception>

#include "platform/log/Log.h"
#include "playback/HookCalls.h"

namespace {

using hook::call;

bool ask(const std::function<bool()>& step) { return !step || step(); }

}  // namespace

void SecondTick::Run() {
  if (busy_ || stopped_) return;
  busy_ = true;
  if (steps_.setTimerEnabled) steps_.setTimerEnabled(false);
  try {
    runSteps();
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("Exception caught in secondTimerTimer. ") + QString::fromUtf8(e.what()));
  } catch (...) {
    Log::error(QStringLiteral("Exception caught in secondTimerTimer. "));
  }
  if (steps_.setTimerEnabled && !stopped_) steps_.setTimerEnabled(true);
  busy_ = false;
}

void SecondTick::Stop() {
  stopped_ = true;
  if (steps_.setTimerEnabled) steps_.setTimerEnabled(false);
}

void SecondTick::runSteps() {
  // Each step may open a box, and the player may have closed by the time it returns.
  const auto goOn = [this](const std::function<bool()>& step) { return !stopped_ && ask(step); };
  for (const std::function<void()>* step :
       {&steps_.checkLibraryFocus, &steps_.checkScreenSize, &steps_.updateTrayAnimation}) {
    if (stopped_) return;
    call(*step);
  }
  if (!goOn(steps_.checkImportState) || !goOn(steps_.checkVideoState) || !goOn(steps_.handleRadioTick)) return;
  if (stopped_) return;
  if (steps_.onlyCountdown && steps_.onlyCountdown()) {
    call(steps_.countdownTick);
    return;
  }
  call(steps_.playSteps);
}
