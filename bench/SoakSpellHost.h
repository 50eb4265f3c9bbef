#pragma once
// What the soak's radio spells and settings visits ask of the soak around
// them: a sample of the player now, and a station server started again
// when it has died.

#include "bench/ProcessSample.h"

class SoakSpellHost {
 public:
  virtual ~SoakSpellHost() = default;
  // A sample of the player, kept with the soak's samples and marked with event.
  virtual ProcessSample Sample(const char* event) = 0;
  // Starts the station server again; false when it would not start.
  virtual bool RestartStation() = 0;
};
