// The engine's stream sources on the "No sound" device:
// - a station from a local HTTP server: the time PlayRadio takes until a playing channel holds
//   three quarters of the network buffer, at full speed (goal < 300 ms) and at real-time pace
//   after a 2 s burst (the wait that pace forces is reported, no goal);
// - a streamed song's block (2048 frames) through SpotifyData: the time per call (goal < 50 us);
// - a 4-minute MP3 started by PlayKaraokeSong against PlaySong of the same file, both measured in
//   this run (goal: karaoke within 1.5 x the plain song).
// Median and slowest of several rounds.
//
// Usage: stream_sources_bench [rounds, default 7]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/NullOutputBackend.h"
#include "playback/DefaultAudioEngineHost.h"
#include "playback/RadioMetadataListener.h"
#include "playback/TAudioHandler.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/support/TinyHttpServer.h"

namespace {

constexpr TEqualizerValues kFlat = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 100};
constexpr int kRate = 44100;
constexpr int kBlockFrames = 2048;

class IgnoredTitles : public RadioMetadataListener {
 public:
  void RadioMetadataChanged() override {}
};

struct Figures {
  double median = 0.0;
  double slowest = 0.0;
};

Figures figuresOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.back()};
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// Ms from the call to PlayRadio until it returns with the station playing.
Figures radioStart(TAudioHandler& engine, TinyHttpServer& server, const std::string& path, int rounds) {
  IgnoredTitles titles;
  std::vector<double> ms;
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer clock;
    clock.start();
    engine.PlayRadio(server.url(path), kFlat, titles);
    ms.push_back(clock.nsecsElapsed() / 1e6);
    if (!engine.IsRadioPlaying()) std::printf("  round %d: the station did not play\n", round);
    if (round == 0) {
      const AudioHandle channel = engine.GetRadioStream();
      std::printf("  %s: %.2f s of sound buffered when PlayRadio returned\n", path.c_str(),
                  AudioLibrary::bytesToSeconds(channel, AudioLibrary::bytesAvailable(channel)));
    }
    engine.StopRadio();
  }
  return figuresOf(ms);
}

// Microseconds per SpotifyData call over a streamed song, taken and refused blocks alike.
Figures pushBlocks(TAudioHandler& engine, NullOutputBackend& output, int rounds) {
  AudioFixtures::Tone tone;
  tone.seconds = 20.0;
  const std::vector<int16_t> samples = AudioFixtures::sineInt16(tone);
  std::vector<double> perCall;
  for (int round = 0; round < rounds; ++round) {
    engine.StopAll();
    int64_t calls = 0;
    QElapsedTimer clock;
    qint64 spent = 0;
    for (size_t at = 0; at + kBlockFrames * 2 <= samples.size();) {
      clock.start();
      const int took = engine.SpotifyData(2, kRate, kBlockFrames, samples.data() + at);
      spent += clock.nsecsElapsed();
      ++calls;
      if (took == 0) {
        output.advance(20.0);  // the song plays on; the next block fits again
        continue;
      }
      at += static_cast<size_t>(took) * 2;
    }
    perCall.push_back(spent / 1e3 / calls);
  }
  engine.StopAll();
  return figuresOf(perCall);
}

Figures songStart(TAudioHandler& engine, const QString& path, bool karaoke, int rounds) {
  std::vector<double> ms;
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer clock;
    clock.start();
    const int seconds = karaoke ? engine.PlayKaraokeSong(path, kFlat, 0) : engine.PlaySong(path, kFlat, 0);
    ms.push_back(clock.nsecsElapsed() / 1e6);
    if (seconds < 0) std::printf("  round %d: the song did not play\n", round);
    engine.StopAll();
  }
  return figuresOf(ms);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QORVANE_AUDIO", "null", 1);
  QCoreApplication application(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  QTemporaryDir folder;

  AudioFixtures::Tone radioTone;
  radioTone.seconds = 20.0;
  const QByteArray station =
      readAll(AudioFixtures::writeTone(folder.path(), "station", AudioFixtures::Format::Mp3, radioTone));
  AudioFixtures::Tone songTone;
  songTone.seconds = 240.0;
  const QString song = AudioFixtures::writeTone(folder.path(), "song", AudioFixtures::Format::Mp3, songTone);

  TinyHttpServer server;
  TinyHttpServer::Resource fast;
  fast.body = station;
  server.add("/fast.mp3", fast);
  TinyHttpServer::Resource paced = fast;
  paced.bytesPerSecond = 16000;
  paced.burstBytes = 2 * 16000;
  server.add("/paced.mp3", paced);

  {
    DefaultAudioEngineHost& host = DefaultAudioEngineHost::Instance();
    TAudioHandler engine;
    engine.SetHost(host);
    engine.InitDevices(1, 1);
    const Figures full = radioStart(engine, server, "/fast.mp3", rounds);
    std::printf("%-52s median %.1f ms, slowest %.1f ms (goal < 300 ms)\n",
                "PlayRadio, full speed, 10 s buffer 3/4 filled:", full.median, full.slowest);
    const Figures pace = radioStart(engine, server, "/paced.mp3", std::min(rounds, 3));
    std::printf("%-52s median %.1f ms, slowest %.1f ms (the wait the pace forces)\n",
                "PlayRadio, real-time pace after a 2 s burst:", pace.median, pace.slowest);
    const Figures plain = songStart(engine, song, false, rounds);
    const Figures karaoke = songStart(engine, song, true, rounds);
    std::printf("%-52s median %.1f ms, slowest %.1f ms\n", "PlaySong, 4-minute MP3:", plain.median, plain.slowest);
    std::printf("%-52s median %.1f ms, slowest %.1f ms (%.2f x PlaySong, goal <= 1.5 x)\n",
                "PlayKaraokeSong, the same file:", karaoke.median, karaoke.slowest, karaoke.median / plain.median);
  }
  AudioLibrary::shutdown();

  AudioLibrary::setNullDeviceVirtualClock(true);
  {
    TAudioHandler engine;
    engine.InitDevices(1, 1);
    NullOutputBackend* output = AudioLibrary::nullOutput(1);
    const Figures block = pushBlocks(engine, *output, rounds);
    std::printf("%-52s median %.2f us, slowest %.2f us (goal < 50 us)\n", "SpotifyData, one 2048-frame block:",
                block.median, block.slowest);
  }
  AudioLibrary::shutdown();
  return 0;
}
