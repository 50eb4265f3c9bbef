#pragma once
// Small sound files and tones made by the tests themselves, so no media is committed. The files
// are encoded with FFmpeg's own encoders (PCM WAV, FLAC, LAME MP3, Vorbis Ogg).

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace AudioFixtures {

enum class Format { Wav, Flac, Mp3, Ogg, Wma };

struct Tone {
  double seconds = 3.0;
  int sampleRate = 44100;
  int channels = 2;
  double frequency = 440.0;
  double amplitude = 0.5;  // of full scale
  int bitRate = 128000;    // of the lossy formats
  // Tags of the file ("ARTIST", "TITLE", ...): Vorbis comments in Ogg, the container's own elsewhere.
  std::vector<std::pair<QByteArray, QByteArray>> tags;
};

QString extension(Format format);

// Encodes a sine tone into `folder`/`baseName`.<ext>; returns the path, or an empty string
// (with the reason on stderr) when the encoder is missing.
QString writeTone(const QString& folder, const QString& baseName, Format format, const Tone& tone = {});

// A ProTracker module: one pattern of 64 rows at speed 6 and 125 BPM (7.68 s) playing one
// looped square-wave sample.
QString writeTrackerModule(const QString& folder, const QString& fileName);
constexpr double kTrackerModuleSeconds = 7.68;

// Writes raw bytes (for broken-file tests).
QString writeBytes(const QString& folder, const QString& fileName, const QByteArray& bytes);

// The tone as interleaved 16-bit samples, the push-channel format.
std::vector<int16_t> sineInt16(const Tone& tone);

}  // namespace AudioFixtures
