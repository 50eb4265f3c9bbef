#pragma once
// The source of a tempo channel: the frames of a decode channel (after that channel's own
// effects), shifted in pitch by SoundTouch. Used under the tempo channel's source mutex.

#include <memory>
#include <vector>

#include "platform/audio/ChannelSource.h"
#include "platform/audio/dsp/TempoPitchProcessor.h"

class Channel;

class TempoSource : public ChannelSource {
 public:
  explicit TempoSource(std::shared_ptr<Channel> decodeChannel);

  int sampleRate() const override;
  int channels() const override;
  int64_t lengthFrames() const override;
  int read(float* frames, int maxFrames) override;
  bool seek(int64_t frame) override;

  // A new pitch shifts from the next seek on (the library seeks a playing tempo channel to what is
  // heard when its pitch changes), or at once when the source was passed through unshifted.
  bool setPitchSemitones(float semitones);
  float pitchSemitones() const { return processor_.pitchSemitones(); }
  const std::shared_ptr<Channel>& decodeChannel() const { return decodeChannel_; }

 private:
  std::shared_ptr<Channel> decodeChannel_;
  TempoPitchProcessor processor_;
  std::vector<float> input_;
  bool inputEnded_ = false;
  bool flushed_ = false;
  // At no shift the frames pass through untouched: no stretcher delay, no stretcher cost.
  bool passThrough_ = true;
};
