#pragma once
// The sound cards' mixers through ALSA's simple mixer ("hw:N"). An element's
// playback volume and switch are used where it has them, else its capture
// ones: so "Mic" is the microphone heard through the speakers, or its
// recording level on a card that only records it. Without any sound card every
// call fails cleanly.

#include "platform/mixer/SoundMixer.h"

class AlsaMixer : public SoundMixer {
 public:
  int CardCount() override;
  QString CardName(int card) override;
  bool HasElement(int card, MixerElement element) override;
  std::optional<int> Volume(int card, MixerElement element) override;
  bool SetVolume(int card, MixerElement element, int value) override;
  bool SetSwitch(int card, MixerElement element, bool on) override;
};
