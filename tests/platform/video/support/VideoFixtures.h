#pragma once
// Small video files made by the tests themselves with FFmpeg's own encoders (MPEG-4 pictures,
// MP2 sound, Matroska), so no media is committed.

#include <QColor>
#include <QString>
#include <vector>

namespace VideoFixtures {

struct Video {
  int width = 160;
  int height = 120;
  int framesPerSecond = 25;
  // Solid colours one after the other, each for secondsPerColour.
  std::vector<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::white};
  double secondsPerColour = 0.5;
  // A moving gradient instead of solid colours, so the decoder has real work (benchmarks).
  bool movingPattern = false;
  // A sine tone over the whole length; none when toneFrequency is 0.
  double toneFrequency = 1000.0;
  double toneAmplitude = 0.5;
  int sampleRate = 44100;

  double seconds() const { return colours.size() * secondsPerColour; }
};

// Encodes the video into `folder`/`fileName` (the container follows the extension: ".mkv", ".mp4"); returns
// the path, or an empty string (with the reason on stderr) when an encoder is missing or writing fails.
QString write(const QString& folder, const QString& fileName, const Video& video);

}  // namespace VideoFixtures
