#pragma once
// Brings a channel's frames (its own rate and channel count) to the device format, 44.1 kHz
// stereo, on the mixing thread. 44.1 kHz mono and stereo are copied without libswresample; other
// formats go through it with buffers grown to their largest size beforehand, so a conversion on
// the mixing thread does not allocate.

#include <cstdint>

struct SwrContext;

class MixResampler {
 public:
  MixResampler() = default;
  ~MixResampler();
  MixResampler(const MixResampler&) = delete;
  MixResampler& operator=(const MixResampler&) = delete;

  // Not on the mixing thread. maxInputFrames bounds every later convert().
  bool prepare(int inputRate, int inputChannels, int maxInputFrames);
  // Forgets the filter history (after a seek). Not on the mixing thread.
  void reset();

  // Input frames taken in but not yet heard (the filter's delay).
  int64_t delayInputFrames() const;
  // Input frames that produce about outputFrames frames (at least 1).
  int inputFramesFor(int outputFrames) const;
  // Converts `inputFrames` frames; writes at most maxOutputFrames stereo frames and returns how many.
  // Output beyond that is kept for the next call.
  int convert(const float* input, int inputFrames, float* output, int maxOutputFrames);

 private:
  int inputRate_ = 0;
  int inputChannels_ = 0;
  int maxInputFrames_ = 0;
  SwrContext* swr_ = nullptr;
};
