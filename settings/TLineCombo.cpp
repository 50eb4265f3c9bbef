/*
 * Passes the chosen line and device on to the shared mixer. SetLineType and SetDevice store the
 * choice; element() and FixDev() turn it into a mixer element and a card index for each volume or
 * mute call. With no card at all, those calls return before the mixer is asked to set or read
 * anything.
 */
#include "settings/TLineCombo.h"

#include "platform/mixer/SoundMixer.h"

TLineCombo::TLineCombo(SoundMixer& mixer) : mixer_(mixer) {}

int TLineCombo::SetLine() const {
  switch (line_) {
    case LineType::SRC_LINE:
      return 4098;
    case LineType::SRC_MICROPHONE:
      return 4099;
    case LineType::SRC_WAVEOUT:
      return 4104;
    case LineType::DST_ANALOG:
      return 7;
    case LineType::MasterOutPut:
      return 4;
  }
  return 4;
}

MixerElement TLineCombo::element() const {
  switch (line_) {
    case LineType::SRC_LINE:
      return MixerElement::Line;
    case LineType::SRC_MICROPHONE:
      return MixerElement::Mic;
    case LineType::SRC_WAVEOUT:
      return MixerElement::Pcm;
    case LineType::DST_ANALOG:
      return MixerElement::Capture;
    case LineType::MasterOutPut:
      return MixerElement::Master;
  }
  return MixerElement::Master;
}

int TLineCombo::FixDev() const { return device_ >= 2 ? device_ - 1 : 0; }

// mute_ holds the choice, not the card's state: the result of SetVolumeMute is dropped, so Mute()
// reports true even when the mixer refused.
void TLineCombo::SetMute(bool mute) {
  mute_ = mute;
  SetVolumeMute(mute);
}

QString TLineCombo::GetDeviceDescription() {
  if (device_ == 0)
    return QStringLiteral("Default Device");
  const QString name = device_ > 0 ? mixer_.CardName(device_ - 1) : QString();
  return name.isEmpty() ? QStringLiteral("No valid DirectSound Device") : name;
}

bool TLineCombo::SetVolume(quint16 value) {
  if (GetDeviceCount() == 0)
    return false;
  return mixer_.SetVolume(FixDev(), element(), value);
}

quint16 TLineCombo::GetVolume() {
  if (GetDeviceCount() == 0)
    return 0;
  const std::optional<int> value = mixer_.Volume(FixDev(), element());
  // A failed read also gives 0, so callers cannot tell it from a line turned fully down.
  return value ? static_cast<quint16>(*value) : 0;
}

bool TLineCombo::SetVolumeMute(bool mute) {
  if (GetDeviceCount() == 0)
    return false;
  return mixer_.SetSwitch(FixDev(), element(), !mute);
}

int TLineCombo::GetDeviceCount() { return mixer_.CardCount(); }

// SetVolume works on line_ and device_, so both are borrowed and put back. The loop starts at 1
// because device 0 is card 0 again: with three cards, devices 1, 2, 3 reach cards 0, 1, 2.
void TLineCombo::setAllDevices(LineType line, quint16 value) {
  const LineType lineBefore = line_;
  const int deviceBefore = device_;
  const int count = GetDeviceCount();
  for (int device = 1; device <= count; ++device) {
    line_ = line;
    device_ = device;
    SetVolume(value);
  }
  line_ = lineBefore;
  device_ = deviceBefore;
}

void TLineCombo::SetAllVolMaster(quint16 value) { setAllDevices(LineType::MasterOutPut, value); }

void TLineCombo::SetAllVolMp3(quint16 value) { setAllDevices(LineType::SRC_WAVEOUT, value); }
