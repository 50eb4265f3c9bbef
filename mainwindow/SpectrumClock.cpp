#include "mainwindow/SpectrumClock.h"

#include <QTimer>

SpectrumClock::SpectrumClock(QTimer& timer)
    : timer_(timer), timerStartsAndStops_(timer.bindableActive().addNotifier([this] { resting_ = false; })) {}

bool SpectrumClock::Enabled() const { return resting_ || timer_.isActive(); }

void SpectrumClock::SetEnabled(bool enabled) {
  resting_ = false;  // a stopped timer's stop tells nobody
  if (enabled) {
    timer_.start();
  } else {
    timer_.stop();
  }
}

void SpectrumClock::Rest() {
  if (!timer_.isActive()) return;
  timer_.stop();
  resting_ = true;  // after the stop, which ends any rest
}

void SpectrumClock::Wake() {
  if (!resting_) return;
  resting_ = false;
  timer_.start();
}
