#pragma once
// The sound cards' mixers as the player turns them: a volume and a switch per
// element of a card. Card m is the m-th sound card in the system's order.
// Each call opens the card's mixer, does its work and closes it again, so
// nothing is held between calls and a card that comes or goes is seen at the
// next call. A failure answers false, nothing or an empty text; it is never
// shown. GUI thread only.

#include <QString>
#include <optional>

#include "platform/mixer/MixerElement.h"

class SoundMixer {
 public:
  virtual ~SoundMixer() = default;

  virtual int CardCount() = 0;
  // The card's name; empty when there is no such card.
  virtual QString CardName(int card) = 0;
  virtual bool HasElement(int card, MixerElement element) = 0;
  // The element's level as 0..65535 over its own range, read on its first channel.
  virtual std::optional<int> Volume(int card, MixerElement element) = 0;
  // Sets every channel of the element to value (0..65535 over its own range).
  virtual bool SetVolume(int card, MixerElement element, int value) = 0;
  // Switches the element on or off; off mutes it.
  virtual bool SetSwitch(int card, MixerElement element, bool on) = 0;
};
