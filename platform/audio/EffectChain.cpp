#include "platform/audio/EffectChain.h"

#include <algorithm>

void EffectChain::add(AudioHandle handle, int priority, std::shared_ptr<ChannelEffect> effect) {
  const auto position = std::find_if(entries_.begin(), entries_.end(),
                                     [priority](const Entry& entry) { return entry.priority < priority; });
  entries_.insert(position, Entry{handle, priority, std::move(effect)});
}

std::shared_ptr<ChannelEffect> EffectChain::remove(AudioHandle handle) {
  const auto position = std::find_if(entries_.begin(), entries_.end(),
                                     [handle](const Entry& entry) { return entry.handle == handle; });
  if (position == entries_.end()) return nullptr;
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
  for (const Entry& entry : entries_) entry.effect->process(frames, frameCount, channels, sampleRate);
}

void EffectChain::reset() {
  for (const Entry& entry : entries_) entry.effect->reset();
}
