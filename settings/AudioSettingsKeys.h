#pragma once
// The settings keys of the sound values: the fourteen slider positions, the
// fade and overlap, and the three switches, all in [SettingsForm].

class AudioValues;

class AudioSettingsKeys {
 public:
  // Reads every key into the values; a missing key keeps the current position
  // (and is written back), the switches default to equaliser on, normaliser off
  // and one shared volume.
  static void Read(AudioValues& values);
  static void Write(const AudioValues& values);
};
