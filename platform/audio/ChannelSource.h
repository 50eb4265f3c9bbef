#pragma once
// Where a channel's sound comes from: a decoder, or another channel through a pitch shifter.
// Called only from non-real-time threads (decoder threads, seeks, decode-channel reads), one at a
// time per source (the channel serialises them).

#include <cstdint>

class ChannelSource {
 public:
  virtual ~ChannelSource() = default;

  virtual int sampleRate() const = 0;
  virtual int channels() const = 0;
  // Frames of the whole source, -1 when unknown.
  virtual int64_t lengthFrames() const = 0;

  // Up to maxFrames interleaved float frames; 0 at the end (also after a decoding failure that
  // cannot be skipped: broken files end early rather than fail).
  virtual int read(float* frames, int maxFrames) = 0;
  // Places the next read at `frame`; false when the source cannot seek there.
  virtual bool seek(int64_t frame) = 0;
};
