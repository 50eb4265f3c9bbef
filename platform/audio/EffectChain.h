#pragma once
// A channel's DSP procedures and effects, run in priority order (higher first; equal priorities in
// the order they were added). Changed only under the channel lock, which keeps the mixer out.
// Adjacent equaliser bands run as one cascade over the block.

#include <memory>
#include <vector>

#include "platform/audio/AudioTypes.h"
#include "platform/audio/ChannelEffect.h"

class ParametricEqBand;

class EffectChain {
 public:
  void add(AudioHandle handle, int priority, std::shared_ptr<ChannelEffect> effect);
  // The removed effect, or null when the handle is not in this chain.
  std::shared_ptr<ChannelEffect> remove(AudioHandle handle);
  ChannelEffect* find(AudioHandle handle) const;
  bool empty() const { return entries_.empty(); }

  void process(float* frames, int frameCount, int channels, int sampleRate);
  void reset();

 private:
  struct Entry {
    AudioHandle handle;
    int priority;
    std::shared_ptr<ChannelEffect> effect;
    ParametricEqBand* band;  // the effect, when it is an equaliser band
  };
  std::vector<Entry> entries_;
};
