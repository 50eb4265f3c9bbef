#pragma once
// What a ripped file sounds like, decoded by the player's own audio library: its length and the
// tone of its left channel.

#include <QString>
#include <cmath>
#include <vector>

#include "platform/audio/AudioLibrary.h"

struct DecodedSound {
  double seconds = 0;
  double toneHz = 0;
};

// Decodes path whole; the tone is counted from the zero crossings of the middle of the file,
// away from the encoder's padding at both ends.
inline DecodedSound decodeSound(const QString& path) {
  DecodedSound sound;
  const AudioHandle channel = AudioLibrary::createFileStream(path, AudioFlags::kDecodeOnly);
  if (channel == 0) return sound;
  int rate = 0, channels = 0;
  AudioLibrary::channelFormat(channel, &rate, &channels);
  std::vector<qint16> samples;
  std::vector<qint16> block(8192);
  for (;;) {
    const int64_t bytes = AudioLibrary::readDecoded(channel, block.data(), int64_t(block.size() * 2));
    if (bytes <= 0) break;
    samples.insert(samples.end(), block.begin(), block.begin() + bytes / 2);
  }
  AudioLibrary::freeChannel(channel);
  if (rate <= 0 || channels <= 0) return sound;
  const size_t frames = samples.size() / size_t(channels);
  sound.seconds = double(frames) / rate;
  const size_t from = frames / 4, to = frames * 3 / 4;
  int crossings = 0;
  for (size_t frame = from + 1; frame < to; ++frame) {
    const qint16 before = samples[(frame - 1) * size_t(channels)];
    const qint16 now = samples[frame * size_t(channels)];
    if ((before < 0) != (now < 0)) ++crossings;
  }
  sound.toneHz = crossings / 2.0 / (double(to - from) / rate);
  return sound;
}
