/*
 * Carries the sound values between an AudioValues and the settings store. Read and Write walk the
 * same slider table, so a position is stored and found again under one key, and then handle the
 * three switches by their own keys. Read checks every slider position against its range before it
 * reaches the values, while Write stores what the values hold unchecked.
 */
#include "settings/AudioSettingsKeys.h"

#include <array>

#include "core/TPropertyStorage.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "playback/AudioValues.h"

namespace {

const QString kSection = QStringLiteral("SettingsForm");

struct SliderKey {
  int value;
  const char* key;
};

// The bands are addressed as offsets from Band80, so their numbers in AudioValues must stay
// consecutive: Band80 + 3 is the 600 slider. The array size is fixed as well; with fewer than 16
// entries the rest would have a null key and still be read and written.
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
    const QString key = QString::fromLatin1(slider.key);
    const int current = values.Position(slider.value);
    // Read as text, not as a number, so that a damaged entry can be recognised and logged as it
    // stands. The current position serves as the default, so a missing key parses back to the
    // position already set.
    const QString stored = TPropertyStorage::ReadString(kSection, key, QString::number(current));
    const std::optional<int> position = IniDocument::parseInteger(stored);
    const int minimum = AudioValues::Minimum(slider.value);
    const int maximum = AudioValues::Maximum(slider.value);
    // A hand-edited or damaged key leaves the slider where it starts; the exit writes it back.
    if (!position || *position < minimum || *position > maximum) {
      Log::error(QStringLiteral("Settings: [%1] %2=<%3> is not a position from %4 to %5, %6 is used")
                     .arg(kSection, key, stored)
                     .arg(minimum)
                     .arg(maximum)
                     .arg(current));
      // Only this slider is skipped; the remaining keys and the switches are still read.
      continue;
    }
    values.SetPosition(slider.value, *position);
  }
  values.SetEqualizerOn(TPropertyStorage::ReadBool(kSection, kEqualizer, true));
  values.SetNormalizerOn(TPropertyStorage::ReadBool(kSection, kNormalizer, false));
  values.SetSeparateRandomVolume(TPropertyStorage::ReadBool(kSection, kSeparateRandom, false));
}

// The switch keys have no table, so a new switch needs a line here and a matching one in Read.
void AudioSettingsKeys::Write(const AudioValues& values) {
  for (const SliderKey& slider : kSliderKeys)
    TPropertyStorage::WriteInteger(kSection, QString::fromLatin1(slider.key), values.Position(slider.value));
  TPropertyStorage::WriteBool(kSection, kEqualizer, values.IsEqualizerOn());
  TPropertyStorage::WriteBool(kSection, kNormalizer, values.IsNormalizerOn());
  TPropertyStorage::WriteBool(kSection, kSeparateRandom, values.IsSeparateRandomVolume());
}
