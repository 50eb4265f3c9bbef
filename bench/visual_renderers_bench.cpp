// The built-in visual renderers at 1920 x 1080: each frame reads the spectrum and the last frames
// of a channel playing a tone mix on the "No sound" device's virtual clock (60 frames a second of
// played time) and draws the whole frame. Goal: at most 8 ms a frame. Median and slowest of the
// frames after the first, which also sets the frame up, shown on its own.
//
// Usage: visual_renderers_bench [frames, default 300]

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/NullOutputBackend.h"
#include "platform/visual/VisualLibrary.h"
#include "tests/support/AudioFixtures.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSongSeconds = 20;
constexpr double kGoalMs = 8.0;

// A tone mix over the bands with a slow swell, so bars and trace move from frame to frame.
QString writeSong(const QTemporaryDir& folder) {
  const int frames = kSongSeconds * kRate;
  QByteArray data(frames * 4, Qt::Uninitialized);
  auto* samples = reinterpret_cast<qint16*>(data.data());
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double swell = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * 0.5 * t);
    const double value = swell * (0.25 * std::sin(2 * std::numbers::pi * 110 * t) +
                                  0.2 * std::sin(2 * std::numbers::pi * 1000 * t) +
                                  0.1 * std::sin(2 * std::numbers::pi * 6000 * t));
    samples[2 * i] = samples[2 * i + 1] = qToLittleEndian(static_cast<qint16>(std::lround(32767 * value)));
  }
  const QString path = folder.filePath("song.wav");
  QFile out(path);
  out.open(QIODevice::WriteOnly);
  out.write(fixtures::makeWav(data, kRate));
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QORVANE_AUDIO", "null", 1);
  QGuiApplication application(argc, argv);
  const int frames = argc > 1 ? std::max(2, std::atoi(argv[1])) : 300;

  AudioLibrary::setNullDeviceVirtualClock(true);
  if (!AudioLibrary::init(1)) {
    std::fprintf(stderr, "the \"No sound\" device did not open\n");
    return 1;
  }
  NullOutputBackend* output = AudioLibrary::nullOutput(1);
  QTemporaryDir folder;
  const AudioHandle channel = AudioLibrary::createFileStream(writeSong(folder), 0);
  if (channel == 0 || !AudioLibrary::play(channel)) {
    std::fprintf(stderr, "the song did not play\n");
    return 1;
  }
  output->advance(500.0);

  VisualLibrary library;
  library.initialise();
  QString name, identifier;
  std::printf("built-in renderers at 1920 x 1080, %d frames each:\n", frames);
  for (int index = 0; library.enumerate(index, name, identifier) > index; ++index) {
    const VisualHandle visual = library.create(identifier, 1920, 1080, QString());
    library.start(visual);
    QImage frame;
    std::vector<double> times;
    double first = 0.0;
    for (int i = 0; i < frames; ++i) {
      output->advance(1000.0 / 60.0);
      QElapsedTimer clock;
      clock.start();
      library.render(visual, channel, frame);
      const double ms = clock.nsecsElapsed() / 1e6;
      if (i == 0)
        first = ms;
      else
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("  %-6s median %.2f ms, slowest %.2f ms (goal <= %.0f ms); first frame %.2f ms\n",
                qPrintable(name), times[times.size() / 2], times.back(), kGoalMs, first);
    library.free(visual);
  }
  library.free();
  AudioLibrary::shutdown();
  return 0;
}
