#pragma once
// The thirteen sound values the settings dialog hands to the audio engine:
//   0..9  gain in dB of the bands at 80, 170, 310, 600, 1000, 3000, 6000, 12000, 14000, 16000 Hz (-10..10)
//   10    reverb amount (0..20)
//   11    stream volume in percent (the random-playback volume for a song the player chose)
//   12    master (device output) volume in percent

#include <array>
#include <cstdint>

using TEqualizerValues = std::array<int32_t, 13>;

namespace EqualizerIndex {
constexpr int kFirstBand = 0;
constexpr int kBandCount = 10;
constexpr int kReverb = 10;
constexpr int kStreamVolume = 11;
constexpr int kMasterVolume = 12;
}  // namespace EqualizerIndex
