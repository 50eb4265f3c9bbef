/*
 * Each call that works on an element opens the card's mixer afresh, finds the element, reads or
 * sets it and closes the mixer again, so no ALSA handle outlives a call. Callers count cards 0, 1,
 * 2 in ALSA's order, and alsaCardNumber turns that into ALSA's own number, as those can have gaps.
 * A failed open leaves a null handle, from which find gives a null element, so callers need to
 * test only that pointer.
 */
#include "platform/mixer/AlsaMixer.h"

#include <alsa/asoundlib.h>

#include <cstdlib>

#include "platform/mixer/MixerScale.h"

namespace {

// ALSA's card number of the m-th card in its own order; -1 when there is none.
int alsaCardNumber(int card) {
  if (card < 0)
    return -1;
  int number = -1;
  // snd_card_next starts from -1 and sets number back to -1 after the last card: with cards 0 and
  // 2 present, card 1 gives 2 and card 2 gives -1.
  for (int seen = 0; snd_card_next(&number) == 0 && number >= 0; ++seen) {
    if (seen == card)
      return number;
  }
  return -1;
}

// One card's simple mixer, open for the length of one call.
class OpenCardMixer {
 public:
  explicit OpenCardMixer(int card) {
    const int number = alsaCardNumber(card);
    if (number < 0 || snd_mixer_open(&handle_, 0) < 0) {
      handle_ = nullptr;
      return;
    }
    const QByteArray device = QByteArrayLiteral("hw:") + QByteArray::number(number);
    // The order matters: find sees only elements that load has brought in from an attached card.
    // On failure the handle is nulled after closing, so the destructor does not close it again.
    if (snd_mixer_attach(handle_, device.constData()) < 0 || snd_mixer_selem_register(handle_, nullptr, nullptr) < 0 ||
        snd_mixer_load(handle_) < 0) {
      snd_mixer_close(handle_);
      handle_ = nullptr;
    }
  }
  ~OpenCardMixer() {
    if (handle_)
      snd_mixer_close(handle_);
  }
  OpenCardMixer(const OpenCardMixer&) = delete;
  OpenCardMixer& operator=(const OpenCardMixer&) = delete;

  // The element by name (index 0); null when the card or the element is missing.
  snd_mixer_elem_t* find(MixerElement element) const {
    if (!handle_)
      return nullptr;
    snd_mixer_selem_id_t* id = nullptr;
    if (snd_mixer_selem_id_malloc(&id) < 0)
      return nullptr;
    const QByteArray name = MixerElementName(element).toLatin1();
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, name.constData());
    // The element belongs to the open mixer and is valid only while this object lives; the id is
    // just a search key.
    snd_mixer_elem_t* found = snd_mixer_find_selem(handle_, id);
    snd_mixer_selem_id_free(id);
    return found;
  }

 private:
  snd_mixer_t* handle_ = nullptr;
};

}  // namespace

int AlsaMixer::CardCount() {
  int count = 0;
  int number = -1;
  while (snd_card_next(&number) == 0 && number >= 0)
    ++count;
  return count;
}

QString AlsaMixer::CardName(int card) {
  const int number = alsaCardNumber(card);
  if (number < 0)
    return {};
  char* name = nullptr;
  if (snd_card_get_name(number, &name) < 0 || !name)
    return {};
  const QString text = QString::fromUtf8(name);
  // ALSA allocates the name and leaves freeing it to the caller; text holds its own copy.
  std::free(name);
  return text;
}

bool AlsaMixer::HasElement(int card, MixerElement element) {
  const OpenCardMixer mixer(card);
  return mixer.find(element) != nullptr;
}

std::optional<int> AlsaMixer::Volume(int card, MixerElement element) {
  const OpenCardMixer mixer(card);
  snd_mixer_elem_t* elem = mixer.find(element);
  if (!elem)
    return std::nullopt;
  // Front left stands for the whole element here, while SetVolume sets all channels alike, so a
  // set evens out any balance between them.
  long min = 0, max = 0, level = 0;
  if (snd_mixer_selem_has_playback_volume(elem)) {
    if (snd_mixer_selem_get_playback_volume_range(elem, &min, &max) < 0 ||
        snd_mixer_selem_get_playback_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &level) < 0)
      return std::nullopt;
  } else if (snd_mixer_selem_has_capture_volume(elem)) {
    if (snd_mixer_selem_get_capture_volume_range(elem, &min, &max) < 0 ||
        snd_mixer_selem_get_capture_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &level) < 0)
      return std::nullopt;
  } else {
    return std::nullopt;
  }
  // In a range of 0..87, level 44 reads as (44 * 65535 + 43) / 87 = 33144, and setting 33144 gives
  // 44 again.
  return MixerScale::ToValue(level, min, max);
}

bool AlsaMixer::SetVolume(int card, MixerElement element, int value) {
  const OpenCardMixer mixer(card);
  snd_mixer_elem_t* elem = mixer.find(element);
  if (!elem)
    return false;
  long min = 0, max = 0;
  if (snd_mixer_selem_has_playback_volume(elem)) {
    return snd_mixer_selem_get_playback_volume_range(elem, &min, &max) >= 0 &&
           snd_mixer_selem_set_playback_volume_all(elem, MixerScale::ToLevel(value, min, max)) >= 0;
  }
  if (snd_mixer_selem_has_capture_volume(elem)) {
    return snd_mixer_selem_get_capture_volume_range(elem, &min, &max) >= 0 &&
           snd_mixer_selem_set_capture_volume_all(elem, MixerScale::ToLevel(value, min, max)) >= 0;
  }
  return false;
}

bool AlsaMixer::SetSwitch(int card, MixerElement element, bool on) {
  const OpenCardMixer mixer(card);
  snd_mixer_elem_t* elem = mixer.find(element);
  if (!elem)
    return false;
  // In ALSA 1 lets the sound through and 0 mutes it; an element with a volume but no switch gives
  // false.
  if (snd_mixer_selem_has_playback_switch(elem))
    return snd_mixer_selem_set_playback_switch_all(elem, on ? 1 : 0) >= 0;
  if (snd_mixer_selem_has_capture_switch(elem))
    return snd_mixer_selem_set_capture_switch_all(elem, on ? 1 : 0) >= 0;
  return false;
}
