/*
 * Keeps a card count and a map from (card, element) to a level and a switch, filled once in the
 * constructor. Reads and writes go through the private control() lookups, so a pair missing from
 * the map makes setters return false and getters answer with nothing, -1 or false.
 */
#include "platform/mixer/NullMixer.h"

#include "platform/mixer/MixerScale.h"

NullMixer::NullMixer() : NullMixer(1, {MixerElement::Master, MixerElement::Pcm, MixerElement::Mic}) {}

// A negative count gives a mixer with no cards, and an element listed twice ends up as one map
// entry.
NullMixer::NullMixer(int cards, const QList<MixerElement>& elements) : cards_(cards < 0 ? 0 : cards) {
  for (int card = 0; card < cards_; ++card) {
    for (MixerElement element : elements)
      controls_[{card, element}] = Control{};
  }
}

const NullMixer::Control* NullMixer::control(int card, MixerElement element) const {
  const auto found = controls_.find({card, element});
  return found == controls_.end() ? nullptr : &found->second;
}

NullMixer::Control* NullMixer::control(int card, MixerElement element) {
  const auto found = controls_.find({card, element});
  return found == controls_.end() ? nullptr : &found->second;
}

int NullMixer::CardCount() { return cards_; }

QString NullMixer::CardName(int card) {
  if (card < 0 || card >= cards_)
    return {};
  // Numbers shown start at 1, so card 1 is "Null Mixer 2".
  return card == 0 ? QStringLiteral("Null Mixer") : QStringLiteral("Null Mixer %1").arg(card + 1);
}

bool NullMixer::HasElement(int card, MixerElement element) { return control(card, element) != nullptr; }

std::optional<int> NullMixer::Volume(int card, MixerElement element) {
  const Control* found = control(card, element);
  if (!found)
    return std::nullopt;
  return MixerScale::ToValue(found->level, 0, kLevelTop);
}

bool NullMixer::SetVolume(int card, MixerElement element, int value) {
  Control* found = control(card, element);
  if (!found)
    return false;
  // Stored on the element's own coarse range and scaled back in Volume(), so neighbouring values
  // can read back as the same one.
  found->level = MixerScale::ToLevel(value, 0, kLevelTop);
  return true;
}

bool NullMixer::SetSwitch(int card, MixerElement element, bool on) {
  Control* found = control(card, element);
  if (!found)
    return false;
  found->on = on;
  return true;
}

long NullMixer::Level(MixerElement element, int card) const {
  const Control* found = control(card, element);
  return found ? found->level : -1;
}

bool NullMixer::SwitchOn(MixerElement element, int card) const {
  const Control* found = control(card, element);
  return found && found->on;
}
