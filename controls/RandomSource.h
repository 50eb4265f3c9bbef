#pragma once
// The library browser's random picks. Tests give their own.

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A number from 0 to bound - 1; bound is at least 1.
  virtual int Bounded(int bound) = 0;
  // The program-wide generator, safe on any thread.
  static RandomSource& System();
};
