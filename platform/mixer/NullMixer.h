#pragma once
// A mixer without sound cards behind it: cards named "Null Mixer" (then
// "Null Mixer 2", ...), each with the same elements, whose levels are kept in
// memory on a range of 0..kLevelTop and whose switches start on. It stands in
// for the cards in tests and in a check of the running program
// (QORVANE_MIXER=null), and lets them read what was set.

#include <QList>
#include <map>
#include <utility>

#include "platform/mixer/SoundMixer.h"

class NullMixer : public SoundMixer {
 public:
  // Each element's own range, as small as a typical card's.
  static constexpr long kLevelTop = 87;

  // One card with "Master", "PCM" and "Mic".
  NullMixer();
  // cards cards, each with the given elements.
  NullMixer(int cards, const QList<MixerElement>& elements);

  int CardCount() override;
  QString CardName(int card) override;
  bool HasElement(int card, MixerElement element) override;
  std::optional<int> Volume(int card, MixerElement element) override;
  bool SetVolume(int card, MixerElement element, int value) override;
  bool SetSwitch(int card, MixerElement element, bool on) override;

  // The element's level on its own range 0..kLevelTop; -1 when it is missing.
  long Level(MixerElement element, int card = 0) const;
  // Whether the element is switched on; false when it is missing.
  bool SwitchOn(MixerElement element, int card = 0) const;

 private:
  struct Control {
    long level = 0;
    bool on = true;
  };
  const Control* control(int card, MixerElement element) const;
  Control* control(int card, MixerElement element);

  int cards_;
  std::map<std::pair<int, MixerElement>, Control> controls_;
};
