#include "mainwindow/SpectrumClock.h"

#include <QTimer>

bool SpectrumClock::Enabled() const { return resting_ || timer_.isActive(); }

void SpectrumClock::SetEnabled(bool enabled) {
  resting_ = false;
  if (enabled) {
    timer_.start();
  } else {
    timer_.stop();
  }
}

void SpectrumClock::Rest() {
  if (!timer_.isActive()) return;
  timer_.stop();
  resting_ = true;
}

void SpectrumClock::Wake() {
  if (!resting_) return;
  resting_ = false;
  if (!timer_.isActive()) timer_.start();
}
