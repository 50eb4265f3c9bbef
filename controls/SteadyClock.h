#pragma once
// A steady clock in ms for the lists' gestures; differences are taken
// unsigned so a wrap does no harm. Tests give their own.

#include <QtGlobal>

class SteadyClock {
 public:
  virtual ~SteadyClock() = default;
  virtual quint32 Now() const = 0;
  // The system's steady clock.
  static const SteadyClock& System();
};
