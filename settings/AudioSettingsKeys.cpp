#include "settings/AudioSettingsKeys.h"

#include <array>

#include "core/TPropertyStorage.h"
#include "playback/AudioValues.h"

namespace {

const QString kSection = QStringLiteral("SettingsForm");

struct SliderKey {
  int value;
  const char* key;
};

const std::array<SliderKey, 16> kSliderKeys = {{
    {AudioValues::Band80, "Slider80_Position"},
    {AudioValues::Band80 + 1, "Slider170_Position"},
    {AudioValues::Band80 + 2, "Slider310_Position"},
    {AudioValues::Band80 + 3, "Slider600_Position"},
    {AudioValues::Band80 + 4, "Slider1k_Position"},
    {AudioValues::Band80 + 5, "Slider3k_Position"},
    {AudioValues::Band80 + 6, "Slider6k_Position"},
    {AudioValues::Band80 + 7, "Slider12k_Position"},
    {AudioValues::Band80 + 8, "Slider14k_Position"},
    {AudioValues::Band16k, "Slider16k_Position"},
    {AudioValues::Reverb, "SliderReverb_Position"},
    {AudioValues::Playback, "SliderVol_Position"},
    {AudioValues::RandomPlayback, "SliderRandomVol_Position"},
    {AudioValues::Master, "SliderMaster_Position"},
    {AudioValues::FadeTime, "FadeBar_Position"},
    {AudioValues::Overlap, "OverlapBar_Position"},
}};

const QString kEqualizer = QStringLiteral("EqualizerEnabled");
const QString kNormalizer = QStringLiteral("NormalizerEnabled");
const QString kSeparateRandom = QStringLiteral("SeparateRandomVol");

}  // namespace

void AudioSettingsKeys::Read(AudioValues& values) {
  for (const SliderKey& slider : kSliderKeys) {
    const int stored = TPropertyStorage::ReadInteger(kSection, QString::fromLatin1(slider.key),
                                                     values.Position(slider.value));
    // A position outside the slider's range is refused by the model and the slider stays.
    values.SetPosition(slider.value, stored);
  }
  values.SetEqualizerOn(TPropertyStorage::ReadBool(kSection, kEqualizer, true));
  values.SetNormalizerOn(TPropertyStorage::ReadBool(kSection, kNormalizer, false));
  values.SetSeparateRandomVolume(TPropertyStorage::ReadBool(kSection, kSeparateRandom, false));
}

void AudioSettingsKeys::Write(const AudioValues& values) {
  for (const SliderKey& slider : kSliderKeys)
    TPropertyStorage::WriteInteger(kSection, QString::fromLatin1(slider.key), values.Position(slider.value));
  TPropertyStorage::WriteBool(kSection, kEqualizer, values.IsEqualizerOn());
  TPropertyStorage::WriteBool(kSection, kNormalizer, values.IsNormalizerOn());
  TPropertyStorage::WriteBool(kSection, kSeparateRandom, values.IsSeparateRandomVolume());
}
