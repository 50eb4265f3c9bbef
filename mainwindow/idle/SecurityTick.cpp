#include "mainwindow/idle/SecurityTick.h"

#include <QRect>
#include <QSize>
#include <algorithm>
#include <exception>

#include "core/Translator.h"
#include "mainwindow/idle/SecurityTickTargets.h"
#include "mainwindow/input/IdleState.h"
#include "platform/log/Log.h"

namespace SecurityTickTimes {
// In ticks of two seconds: five minutes, half a minute, twenty seconds.
constexpr int kScreensaverAfter = 150;
constexpr int kZoomAt = 15;
constexpr int kCoverAt = 10;
constexpr int kTickSeconds = 2;
// The enlarged visualisation panel keeps this distance to every edge of the window.
constexpr int kZoomMargin = 150;
}  // namespace SecurityTickTimes

SecurityTick::SecurityTick(SecurityTickTargets& targets, IdleState& idle, std::recursive_mutex& songLock)
    : targets_(targets), idle_(idle), songLock_(songLock) {}

void SecurityTick::SetSleepMinutes(int minutes) {
  sleepMinutes_ = std::max(0, minutes);
  sleepElapsed_ = 0;
}

void SecurityTick::SetSleepMinutesKeepingElapsed(int minutes) { sleepMinutes_ = std::max(0, minutes); }

void SecurityTick::Run() {
  std::unique_lock<std::recursive_mutex> lock(songLock_);
  screensaverStep(lock);
  zoomStep();
  coverStep();
  sleepStep(lock);
}

void SecurityTick::screensaverStep(std::unique_lock<std::recursive_mutex>& lock) {
  if (!targets_.WindowVisible() || !targets_.ScreensaverOptionOn()) return;
  idle_.screensaverTicks += 1;
  // A tick entered while the screensaver shows finds it visible and leaves it be.
  if (idle_.screensaverTicks <= SecurityTickTimes::kScreensaverAfter || targets_.ScreenSaverVisible()) return;
  // The screensaver may stay open for minutes; the player thread needs the song lock meanwhile.
  lock.unlock();
  targets_.ShowScreenSaver();
  lock.lock();
  targets_.FocusBack();
  idle_.screensaverTicks = 0;
}

void SecurityTick::zoomStep() {
  if (!targets_.ZoomOptionOn() || !targets_.SongPlaying() || targets_.PlayingVideo()) return;
  idle_.zoomTicks += 1;
  // Counting goes on past the mark, so the panel is enlarged once until input resets the count.
  if (idle_.zoomTicks != SecurityTickTimes::kZoomAt) return;
  enlargeSpectrum();
}

void SecurityTick::enlargeSpectrum() {
  // The spectrum timer gets its state back however the enlarging ends.
  struct TimerBack {
    SecurityTickTargets& targets;
    bool wasOn;
    ~TimerBack() { targets.SetSpectrumTimerEnabled(wasOn); }
  } timerBack{targets_, targets_.SpectrumTimerEnabled()};
  targets_.WaitWhileSpectrumBusy();
  targets_.SetSpectrumTimerEnabled(false);

  const QSize client = targets_.ClientSize();
  const int margin = SecurityTickTimes::kZoomMargin;
  const QRect panel(margin, margin, client.width() - 2 * margin, client.height() - 2 * margin);
  if (targets_.ClassicVisualisation()) {
    targets_.SetSpectrumPanelRect(panel);
    targets_.ResizeSpectrum(panel.width(), panel.height());
  } else {
    // A plug-in that fails to restart leaves an empty panel, not a stopped player.
    try {
      targets_.StopVisualisationPlugin();
      targets_.SetSpectrumPanelRect(panel);
      targets_.ApplyVisualisationChoice();
    } catch (const std::exception& e) {
      Log::error(QStringLiteral("Visualisation zoom failed. ") + QString::fromUtf8(e.what()));
    } catch (...) {
      Log::error(QStringLiteral("Visualisation zoom failed. "));
    }
  }

  idle_.lastPointer = QPoint(0, 0);
  targets_.MoveCursor(QPoint(0, 0));
  idle_.zoomed = true;
  targets_.SetQueueAnimate(false);
}

void SecurityTick::coverStep() {
  if (!targets_.CoverHidingOptionOn()) return;
  idle_.coverTicks += 1;
  if (idle_.coverTicks == SecurityTickTimes::kCoverAt) targets_.ParkCoverWindow();
}

void SecurityTick::sleepStep(std::unique_lock<std::recursive_mutex>& lock) {
  if (sleepMinutes_ <= 0) return;
  sleepElapsed_ += SecurityTickTimes::kTickSeconds;
  // Once run out the timer stays run out, so a refused exit password is asked
  // again on the next tick, but never a second time while the prompt is open.
  if (sleepElapsed_ >= sleepMinutes_ * 60 && !shuttingDown_) {
    struct FlagBack {
      bool& flag;
      ~FlagBack() { flag = false; }
    } flagBack{shuttingDown_};
    shuttingDown_ = true;
    lock.unlock();
    targets_.Shutdown();
    lock.lock();
  }
  // The timer may have been switched off while the prompt was open. A timer
  // run out and refused counts no further down than 0.
  if (sleepMinutes_ > 0 && sleepElapsed_ % 60 == 0) {
    targets_.ShowOverlayMessage(Translate(QStringLiteral("Computer closes in")) + QLatin1Char(' ') +
                                QString::number(std::max(0, sleepMinutes_ - sleepElapsed_ / 60)) +
                                QLatin1Char(' ') + Translate(QStringLiteral("minutes")));
  }
}
