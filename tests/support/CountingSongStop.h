#pragma once
// The player's side of an import for tests and benchmarks: counts the stops
// the import asks for.

#include "library/ImportSongStop.h"

struct CountingSongStop final : ImportSongStop {
  int stops = 0;
  void StopCurrentSongForImport() override { ++stops; }
};
