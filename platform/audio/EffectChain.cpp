/*
 * Keeps a channel's effects in a sorted vector and runs each block through them from front to
 * back, every effect working on the previous one's output. Neighbouring equaliser bands are
 * gathered and handed over together.
 */
#include "platform/audio/EffectChain.h"

#include <algorithm>

#include "platform/audio/dsp/ParametricEqBand.h"
#include "platform/audio/dsp/ParametricEqCascade.h"

void EffectChain::add(AudioHandle handle, int priority, std::shared_ptr<ChannelEffect> effect) {
  // Stops at the first strictly lower priority, so adding 3 to 5, 3, 1 places it after the
  // existing 3.
  const auto position = std::find_if(entries_.begin(), entries_.end(),
                                     [priority](const Entry& entry) { return entry.priority < priority; });
  // Looked up once here, before the pointer is moved away, which spares process() a cast per
  // block.
  ParametricEqBand* band = dynamic_cast<ParametricEqBand*>(effect.get());
  entries_.insert(position, Entry{handle, priority, std::move(effect), band});
}

std::shared_ptr<ChannelEffect> EffectChain::remove(AudioHandle handle) {
  const auto position = std::find_if(entries_.begin(), entries_.end(),
                                     [handle](const Entry& entry) { return entry.handle == handle; });
  if (position == entries_.end()) return nullptr;
  // Moved out before the erase, so the effect outlives its entry and the caller decides when to
  // release it.
  std::shared_ptr<ChannelEffect> effect = std::move(position->effect);
  entries_.erase(position);
  return effect;
}

ChannelEffect* EffectChain::find(AudioHandle handle) const {
  for (const Entry& entry : entries_)
    if (entry.handle == handle) return entry.effect.get();
  return nullptr;
}

void EffectChain::process(float* frames, int frameCount, int channels, int sampleRate) {
  for (size_t i = 0; i < entries_.size();) {
    if (!entries_[i].band) {
      entries_[i].effect->process(frames, frameCount, channels, sampleRate);
      ++i;
      continue;
    }
    // Holds one cascade's worth of bands; a longer run continues on the next turn of the outer
    // loop, since i stays at the first band not taken.
    ParametricEqBand* run[ParametricEqCascade::kMaxBands];
    int count = 0;
    for (; i < entries_.size() && entries_[i].band && count < ParametricEqCascade::kMaxBands; ++i)
      run[count++] = entries_[i].band;
    ParametricEqCascade::process({run, static_cast<size_t>(count)}, frames, frameCount, channels, sampleRate);
  }
}

void EffectChain::reset() {
  for (const Entry& entry : entries_) entry.effect->reset();
}
