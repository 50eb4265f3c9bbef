#pragma once
// One link of a channel's effect chain: an equaliser band, the reverb, a level meter or any other
// processing that a channel applies to its sound before volume and mixing.

// The chain runs on the mixing thread (or on the thread that pulls a decode channel's data), so
// process() must not lock, allocate, log or touch files; allocate everything in the constructor
// or in prepare(), which the channel calls on the attaching thread. The order of a chain is the
// priority given when the effect is attached (AudioLibrary::setEffect): higher runs first.
class ChannelEffect {
 public:
  virtual ~ChannelEffect() = default;

  // Called once on the attaching thread with the channel's format, before the first process().
  virtual void prepare(int channels, int sampleRate) {}

  // Processes frameCount interleaved frames of `channels` floats in place (full scale = ±1.0,
  // values beyond it are allowed and only clamped at the output). The sample rate is the
  // channel's own rate, not the device's.
  virtual void process(float* frames, int frameCount, int channels, int sampleRate) = 0;

  // Forgets the signal history (tails, filter state), for instance after a seek.
  virtual void reset() {}
};
