#pragma once
// The sound values of the settings dialog's equaliser and audio pages: ten bands, reverb, the
// cross-fade and overlap, the volumes and the three switches. The playback reads them from any
// thread (the peak scanner and the radio thread included), so each value is one atomic; the
// dialog's sliders are bound to this model and never read by the playback.

#include <QObject>
#include <QString>
#include <array>
#include <atomic>

#include "playback/TEqualizerValues.h"

class AudioValues : public QObject {
  Q_OBJECT
 public:
  // The positions the sliders move through; the index of a band, the reverb and the master
  // volume equals their place in TEqualizerValues.
  enum Value {
    Band80 = 0,
    Band16k = 9,
    Reverb = 10,
    Master = 12,
    FadeTime = 13,
    Overlap,
    Playback,
    RandomPlayback,
  };
  static constexpr int kValueCount = RandomPlayback + 1;
  enum class Switch { Equalizer, Normalizer, SeparateRandomVolume };

  explicit AudioValues(QObject* parent = nullptr);

  // A position equal to the current one or outside the slider's range changes nothing and
  // returns false; otherwise the value is stored and PositionChanged follows.
  bool SetPosition(int value, int position);
  int Position(int value) const { return positions_[value].load(); }
  static int Minimum(int value);
  static int Maximum(int value);

  void SetEqualizerOn(bool on);
  void SetNormalizerOn(bool on);
  void SetSeparateRandomVolume(bool on);
  bool IsEqualizerOn() const { return equalizerOn_.load(); }
  bool IsNormalizerOn() const { return normalizerOn_.load(); }
  bool IsSeparateRandomVolume() const { return separateRandomVolume_.load(); }

  // Cross-fade time in ms: the fade position x 1000 while "Fade between songs" is on, else 0.
  int GetFadeValue() const;
  // Overlap in seconds: minus the overlap position while "Fade between songs" is on, else 0.
  int GetOverlapValue() const;
  // The thirteen values for a channel; randomSong picks the random-playback volume.
  void GetEqualizerValues(TEqualizerValues& values, bool randomSong) const;
  TEqualizerValues GetEqualizerValues(bool randomSong) const;
  // Moves the ten bands to the named preset (exact name); any other name changes nothing.
  // Returns whether the name was a preset.
  bool ApplyEqualizerPreset(const QString& name);
  // The preset names in the order the preset box lists them.
  static const std::array<QString, 8>& PresetNames();

 signals:
  void PositionChanged(int value, int position);
  // A switch was turned; on is its new state.
  void SwitchChanged(AudioValues::Switch which, bool on);

 private:
  std::array<std::atomic<int>, kValueCount> positions_;
  std::atomic<bool> equalizerOn_{true};
  std::atomic<bool> normalizerOn_{true};
  std::atomic<bool> separateRandomVolume_{false};
};
