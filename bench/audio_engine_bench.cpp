// What one playing song costs the machine: a WAV song through the whole engine (decoding,
// equaliser, reverb, normaliser, volumes, mixing) on the "No sound" device's virtual clock. Each
// iteration plays one second of audio; "cpu_%" is the process CPU time of all threads (decoder
// threads included) for that second, as a share of one core.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/NullOutputBackend.h"
#include "playback/DefaultAudioEngineHost.h"
#include "playback/TAudioHandler.h"
#include "tests/support/AudioFixtures.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSongSeconds = 30;

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The settings' switches as the bench sets them, and the song it plays as the current song.
class BenchEngineHost : public DefaultAudioEngineHost {
 public:
  BenchEngineHost(bool effects, TSongPtr song) : effects_(effects), song_(std::move(song)) {}
  bool IsEqualizerOn() override { return effects_; }
  bool IsNormalizerOn() override { return effects_; }
  TSongPtr CurrentSong() override { return song_; }

 private:
  bool effects_;
  TSongPtr song_;
};

// Three tones over the bands, so the equaliser has something to shape.
QString writeSong(const QTemporaryDir& folder) {
  const int frames = kSongSeconds * kRate;
  QByteArray data(frames * 4, Qt::Uninitialized);
  auto* samples = reinterpret_cast<qint16*>(data.data());
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double value = 0.2 * std::sin(2 * std::numbers::pi * 110 * t) +
                         0.15 * std::sin(2 * std::numbers::pi * 1000 * t) +
                         0.1 * std::sin(2 * std::numbers::pi * 7000 * t);
    samples[2 * i] = samples[2 * i + 1] = qToLittleEndian(static_cast<qint16>(std::lround(32767 * value)));
  }
  const QByteArray file = fixtures::makeWav(data, kRate);
  const QString path = folder.filePath("song.wav");
  QFile out(path);
  out.open(QIODevice::WriteOnly);
  out.write(file);
  return path;
}

void playSong(benchmark::State& state, bool effects) {
  setenv("QORVANE_AUDIO", "null", 1);
  AudioLibrary::setNullDeviceVirtualClock(true);
  QTemporaryDir folder;
  const QString path = writeSong(folder);
  auto song = std::make_shared<TSong>("t", "a", "b", path, "", "", "", "c", 0, 0);
  song->GainFactor = 16000;  // measured already: the normaliser attaches without a scan
  {
    // Declared first: the engine calls its host until it is gone.
    BenchEngineHost host(effects, song);
    TAudioHandler engine;
    engine.SetHost(host);
    engine.InitDevices(1, 1);
    NullOutputBackend* output = AudioLibrary::nullOutput(1);
    const TEqualizerValues values = {4, 3, -3, -4, -1, 2, 4, 5, 5, 5, 10, 80, 100};
    engine.PlaySong(path, values, 0);
    double cpu = 0.0;
    double played = 0.0;
    for (auto _ : state) {
      if (engine.GetPositionSeconds() > kSongSeconds - 2) {
        state.PauseTiming();
        engine.SetPositionBytes(0);
        state.ResumeTiming();
      }
      const double position = engine.GetPositionSeconds();
      const double before = processCpuSeconds();
      output->advance(1000.0);
      cpu += processCpuSeconds() - before;
      played += engine.GetPositionSeconds() - position;
    }
    state.counters["cpu_%"] = 100.0 * cpu / static_cast<double>(state.iterations());
    // Seconds of the song heard per iteration: 1 unless the decoders fell behind.
    state.counters["played_s"] = played / static_cast<double>(state.iterations());
  }
  AudioLibrary::shutdown();
}

void BM_SongWithEqualiserReverbAndNormaliser(benchmark::State& state) { playSong(state, true); }
void BM_SongWithoutEffects(benchmark::State& state) { playSong(state, false); }

}  // namespace

BENCHMARK(BM_SongWithEqualiserReverbAndNormaliser)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_SongWithoutEffects)->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
