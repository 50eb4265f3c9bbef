#pragma once
// Adjacent equaliser bands of one channel run over a block in one pass: every frame goes through
// all bands before the next frame. One band at a time waits on its own recursion (each output
// feeds the next sample), so ten bands cost ten such waits a frame; in one pass the bands' work
// overlaps. Stereo runs both channels in one vector. The result is the same, sample for sample,
// as each band's process() one after the other.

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
