// Speed of the peak scan the normaliser rests on: a whole 192 kbit/s MP3 decoded and equalised
// into 16-bit blocks, with the equaliser flat and with the "Rock" preset, next to a bare decode of
// the same file in the same blocks (the floor). One core (the process is pinned to the first CPU it
// may run on);
// "x real time" is seconds of sound per second of work.
//
// Usage: peak_scan_bench [seconds of test sound, default 240]

#include <sched.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "playback/AudioValues.h"
#include "playback/TAudioHandler.h"
#include "tests/platform/audio/support/AudioFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The scan's own read loop without the equaliser: decode-only channel, 40000-byte blocks.
// Also gives the file's own peak, which the flat scan must match.
double bareDecode(const QString& path, int* peak) {
  const auto start = Clock::now();
  const AudioHandle channel = AudioLibrary::createFileStream(path, AudioFlags::kDecodeOnly);
  if (channel == 0) return -1.0;
  std::vector<int16_t> block(20000);
  *peak = 0;
  for (int64_t bytes; (bytes = AudioLibrary::readDecoded(channel, block.data(), 40000)) > 0;) {
    for (int64_t i = 0; i < bytes / 2; ++i)
      if (block[i] != -32768) *peak = std::max(*peak, std::abs(static_cast<int>(block[i])));
  }
  AudioLibrary::freeChannel(channel);
  return secondsSince(start);
}

double scan(TAudioHandler& engine, const QString& path, const TEqualizerValues& values, int* peak) {
  auto song = std::make_shared<TSong>("t", "a", "b", path, "", "", "", "c", 0, 0);
  const auto start = Clock::now();
  *peak = engine.ScanPeak(song, values);
  return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  qputenv("QORVANE_AUDIO", "null");
  // The first of the cores it was given (taskset), so runs beside it keep to theirs.
  cpu_set_t given;
  CPU_ZERO(&given);
  sched_getaffinity(0, sizeof given, &given);
  int core = 0;
  while (core < CPU_SETSIZE - 1 && !CPU_ISSET(core, &given)) ++core;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(core, &one);
  sched_setaffinity(0, sizeof one, &one);

  const double seconds = argc > 1 ? std::atof(argv[1]) : 240.0;
  QTemporaryDir folder;
  AudioFixtures::Tone tone;
  tone.seconds = seconds;
  tone.frequency = 997.0;
  tone.bitRate = 192000;
  std::printf("Encoding %.0f s of test sound at 192 kbit/s...\n", seconds);
  const QString mp3 = AudioFixtures::writeTone(folder.path(), "long", AudioFixtures::Format::Mp3, tone);
  if (mp3.isEmpty()) return 1;

  auto engine = std::make_unique<TAudioHandler>();
  engine->InitDevices(1, 1);
  AudioValues values;
  const TEqualizerValues flat = values.GetEqualizerValues(false);
  values.ApplyEqualizerPreset(QStringLiteral("Rock"));
  const TEqualizerValues rock = values.GetEqualizerValues(false);

  double bestBare = 1e9, bestFlat = 1e9, bestRock = 1e9;
  int barePeak = 0, flatPeak = 0, rockPeak = 0;
  for (int run = 0; run < 3; ++run) {
    bestBare = std::min(bestBare, bareDecode(mp3, &barePeak));
    bestFlat = std::min(bestFlat, scan(*engine, mp3, flat, &flatPeak));
    bestRock = std::min(bestRock, scan(*engine, mp3, rock, &rockPeak));
  }
  std::printf("MP3 %.0f s, 192 kbit/s, 44.1 kHz stereo, one core, best of 3:\n", seconds);
  std::printf("  bare decode, 40000-byte blocks (floor): %7.3f s  %6.0f x real time  (peak %d)\n", bestBare,
              seconds / bestBare, barePeak);
  std::printf("  peak scan, equaliser flat:              %7.3f s  %6.0f x real time  (peak %d)\n", bestFlat,
              seconds / bestFlat, flatPeak);
  std::printf("  peak scan, \"Rock\" bands:                %7.3f s  %6.0f x real time  (peak %d)%s\n",
              bestRock, seconds / bestRock, rockPeak,
              seconds / bestRock >= 800 ? "" : "  goal >= 800: not met");
  engine.reset();
  AudioLibrary::shutdown();
  return 0;
}
