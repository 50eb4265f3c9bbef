#pragma once
// The classic spectrum's bands: how one frame of FFT magnitudes becomes bar heights. Kept apart
// from any painting so every spectrum control draws the same bars for the same sound.

#include <vector>

class SpectrumBands {
 public:
  // The FFT magnitudes of one frame.
  static constexpr int kValues = 2048;

  // Fills heights with one bar height per band for bars up to height pixels tall and returns the
  // highest index of data it read (-1 with no bands); data holds kValues magnitudes.
  //
  // Band b sums the values from where the band before it ended up to 2^(10b / (bands + 1)), that
  // edge at most 2047 and at least one value past the band before, so the low bands, whose edges
  // crowd together, read one value each. Its height is sqrt(sum / log10(values + 10)) * 1.8 *
  // height - 4, truncated and cut to height - 1: down to -4 (no bar) for silence, 0 for a
  // negative sum. Bands past the last value read nothing.
  static int Heights(const float* data, int bands, int height, std::vector<int>& heights);
};
