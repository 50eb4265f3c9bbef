#pragma once
// The 60 ms display tick's timer, and whether the display is on. The two differ while the display
// rests: on, but not ticking, because nothing sounds and the bars lie still. The lock screen and
// the skin change save and give back whether it is on; a song start or the one-second tick wakes a
// resting display.

#include <QProperty>

class QTimer;

class SpectrumClock {
 public:
  // timer outlives this.
  explicit SpectrumClock(QTimer& timer);

  // Ticking, or resting until something wakes it. Whoever else starts or stops the timer (a test
  // that steps the display by hand) ends the rest: a timer stopped that way stays stopped.
  bool Enabled() const;
  // Starts or stops the ticks; the display draws its next frame at once when turned on.
  void SetEnabled(bool enabled);
  // The timer stops, the display stays on.
  void Rest();
  // A resting display ticks again; on or off, it is left as it is.
  void Wake();
  bool Resting() const { return resting_; }

 private:
  QTimer& timer_;
  bool resting_ = false;
  QPropertyNotifier timerStartsAndStops_;
};
