#pragma once
// The controls' clocks, pointer and random picks as a test sets them: each
// reads a value the test owns and changes between steps.

#include <QPoint>
#include <QTime>
#include <QtGlobal>

#include "controls/PointerSource.h"
#include "controls/RandomSource.h"
#include "controls/SteadyClock.h"
#include "controls/WallClock.h"

class SteadyClockAt : public SteadyClock {
 public:
  explicit SteadyClockAt(const quint32& now) : now_(now) {}
  quint32 Now() const override { return now_; }

 private:
  const quint32& now_;
};

class WallClockAt : public WallClock {
 public:
  explicit WallClockAt(QTime now = QTime()) : now(now) {}
  QTime Now() const override { return now; }
  QTime now;
};

class PointerAt : public PointerSource {
 public:
  explicit PointerAt(const QPoint& at) : at_(at) {}
  QPoint Pointer() const override { return at_; }

 private:
  const QPoint& at_;
};

// Answers bound - 1 and counts the draws.
class LastOfBound : public RandomSource {
 public:
  int Bounded(int bound) override {
    ++draws;
    return bound - 1;
  }
  int draws = 0;
};
