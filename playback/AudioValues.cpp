/*
 * Holds the slider positions and switches as atomics and announces each change by a signal.
 * Setters range-check a position, swap it in and emit only when it differs from the old one. The
 * getters turn raw positions into what playback needs: milliseconds, seconds or a filled
 * TEqualizerValues. Presets go through the same setter as single sliders, so listeners see them as
 * ordinary band changes.
 */
#include "playback/AudioValues.h"

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"

namespace {

// One named equaliser curve, its positions ordered from Band80 to Band16k.
struct Preset {
  const char* name;
  std::array<int, EqualizerIndex::kBandCount> bands;
};

// Searched in this order; the first exact match wins.
const std::array<Preset, 8> kPresets = {{
    {"Rock", {4, 3, -3, -4, -1, 2, 4, 5, 5, 5}},
    {"Pop", {-1, 2, 3, 4, 3, -1, -2, -1, -1, -1}},
    {"Soft Rock", {2, 2, 0, -1, -2, -3, -2, 0, 2, 5}},
    {"Normal", {0, 4, 4, 4, 4, 3, 3, 1, 1, 2}},
    {"Diskant", {-5, -5, -5, -2, 2, 6, 8, 8, 8, 8}},
    {"Bass", {5, 5, 5, 3, 2, 0, -3, -5, -5, -5}},
    {"Bass & Diskant", {4, 4, 0, -4, -3, 0, 4, 6, 7, 7}},
    {"Center", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
}};

constexpr int kInitialFade = 4;
constexpr int kInitialOverlap = -4;
constexpr int kInitialVolume = 80;

}  // namespace

AudioValues::AudioValues(QObject* parent) : QObject(parent) {
  // Every slot gets a value first, including index 11, which SetPosition refuses and so stays 0.
  for (auto& position : positions_) position.store(0);
  positions_[FadeTime].store(kInitialFade);
  positions_[Overlap].store(kInitialOverlap);
  positions_[Playback].store(kInitialVolume);
  positions_[RandomPlayback].store(kInitialVolume);
  positions_[Master].store(kInitialVolume);
}

// Bands and the overlap run from -10 to 10; the others start at 0.
int AudioValues::Minimum(int value) {
  if (value <= Band16k || value == Overlap) return -10;
  return 0;
}

int AudioValues::Maximum(int value) {
  if (value <= Band16k || value == FadeTime || value == Overlap) return 10;
  if (value == Reverb) return 20;
  return 100;
}

bool AudioValues::SetPosition(int value, int position) {
  // Index 11 is the stream volume of a channel, not a slider of its own.
  if (value < 0 || value >= kValueCount || value == EqualizerIndex::kStreamVolume) return false;
  if (position < Minimum(value) || position > Maximum(value)) return false;
  // The exchange stores and compares in one step, so when two threads set the same new position
  // only one of them emits.
  if (positions_[value].exchange(position) == position) return false;
  emit PositionChanged(value, position);
  return true;
}

void AudioValues::SetEqualizerOn(bool on) {
  if (equalizerOn_.exchange(on) != on) emit SwitchChanged(Switch::Equalizer, on);
}

void AudioValues::SetNormalizerOn(bool on) {
  if (normalizerOn_.exchange(on) != on) emit SwitchChanged(Switch::Normalizer, on);
}

void AudioValues::SetSeparateRandomVolume(bool on) {
  if (separateRandomVolume_.exchange(on) != on) emit SwitchChanged(Switch::SeparateRandomVolume, on);
}

// The initial position 4 gives 4000 ms.
int AudioValues::GetFadeValue() const {
  return OptionFlags::isPropertyOn(OptionCaption::kFadeBetweenSongs) ? Position(FadeTime) * 1000 : 0;
}

// The slider is negative for an overlap: the initial -4 gives 4 seconds, while a positive position
// gives a negative result.
int AudioValues::GetOverlapValue() const {
  return OptionFlags::isPropertyOn(OptionCaption::kFadeBetweenSongs) ? -Position(Overlap) : 0;
}

// Each value is loaded on its own, so a slider moved meanwhile can leave old and new positions
// side by side.
void AudioValues::GetEqualizerValues(TEqualizerValues& values, bool randomSong) const {
  for (int band = 0; band < EqualizerIndex::kBandCount; ++band) values[band] = Position(band);
  values[EqualizerIndex::kReverb] = Position(Reverb);
  values[EqualizerIndex::kStreamVolume] = Position(randomSong ? RandomPlayback : Playback);
  values[EqualizerIndex::kMasterVolume] = Position(Master);
}

TEqualizerValues AudioValues::GetEqualizerValues(bool randomSong) const {
  TEqualizerValues values{};
  GetEqualizerValues(values, randomSong);
  return values;
}

bool AudioValues::ApplyEqualizerPreset(const QString& name) {
  for (const Preset& preset : kPresets) {
    if (name != QLatin1String(preset.name)) continue;
    // Bands already in place emit nothing: from all zeros, "Soft Rock" sends eight signals, as two
    // of its bands are 0.
    for (int band = 0; band < EqualizerIndex::kBandCount; ++band) SetPosition(band, preset.bands[band]);
    return true;
  }
  return false;
}

// This order differs from that of kPresets (index 0 is "Pop" here, "Rock" there), so presets are
// matched by name, not by index.
const std::array<QString, 8>& AudioValues::PresetNames() {
  static const std::array<QString, 8> names = {QStringLiteral("Pop"),       QStringLiteral("Rock"),
                                               QStringLiteral("Soft Rock"), QStringLiteral("Normal"),
                                               QStringLiteral("Center"),    QStringLiteral("Bass & Diskant"),
                                               QStringLiteral("Bass"),      QStringLiteral("Diskant")};
  return names;
}
