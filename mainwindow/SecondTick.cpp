#include "mainwindow/SecondTick.h"

#include <exception>

#include "platform/log/Log.h"
#include "playback/HookCalls.h"

namespace {

using hook::call;

bool ask(const std::function<bool()>& step) { return !step || step(); }

}  // namespace

void SecondTick::Run() {
  if (busy_) return;
  busy_ = true;
  if (steps_.setTimerEnabled) steps_.setTimerEnabled(false);
  try {
    runSteps();
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("Exception caught in secondTimerTimer. ") + QString::fromUtf8(e.what()));
  } catch (...) {
    Log::error(QStringLiteral("Exception caught in secondTimerTimer. "));
  }
  if (steps_.setTimerEnabled) steps_.setTimerEnabled(true);
  busy_ = false;
}

void SecondTick::runSteps() {
  call(steps_.checkLibraryFocus);
  call(steps_.checkScreenSize);
  call(steps_.updateTrayAnimation);
  if (!ask(steps_.checkImportState) || !ask(steps_.checkVideoState) || !ask(steps_.handleRadioTick)) return;
  if (steps_.onlyCountdown && steps_.onlyCountdown()) {
    call(steps_.countdownTick);
    return;
  }
  call(steps_.playSteps);
}
