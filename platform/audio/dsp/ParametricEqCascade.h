#pragma once
// Adjacent equaliser bands of one channel run over a block in one pass. One band at a time waits
// on its own recursion (each output feeds the next sample), so ten bands cost ten such waits a
// frame. In one pass band k works on frame t - k while band 0 takes frame t: the bands' work
// overlaps, and stereo runs two bands' left and right in one 256-bit vector where the processor
// has them. The result is the same, sample for sample, as each band's process() one after the
// other.

#include <span>

class ParametricEqBand;

class ParametricEqCascade {
 public:
  // Longer runs go through in pieces of this many bands.
  static constexpr int kMaxBands = 16;

  static void process(std::span<ParametricEqBand* const> bands, float* frames, int frameCount, int channels,
                      int sampleRate);

 private:
  // Bands that all change the sound (none at 0 dB), over interleaved stereo.
  static void processStereo(ParametricEqBand* const* bands, int count, float* frames, int frameCount);
};
