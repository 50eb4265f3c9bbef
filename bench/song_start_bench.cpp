// The bookkeeping of a song start against a play-count list of 100,000 entries: the played list,
// the history and the play count, timed through a whole start of a streamed song, which opens no
// file (the engine's file open is timed apart, on the "No sound" device). Reports the median and
// the slowest start (CPU time of the UI thread) for songs already counted and for songs played for the first
// time, for a realistic spread of counts (a few hundred distinct values) and for the most distinct counts a
// million plays can give (1 + 2 + ... + 1413 plays: 1413 distinct values). A first play climbs
// one step per distinct count above it, and D distinct counts need at least D(D+1)/2 plays, so
// this bounds the climb for any jukebox with up to a million plays.
//
// Usage: song_start_bench [entries, default 100000]

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchPlayer.h"
#include "platform/audio/AudioLibrary.h"
#include "playback/PlayCounts.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "tests/support/AudioFixtures.h"

namespace {

// CPU time of this thread: the start's own cost, without the waits of a busy machine.
double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

TSongPtr makeSong(const QString& path, const QString& category = QStringLiteral("Spotify")) {
  return std::make_shared<TSong>(QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Album"),
                                 path, QStringLiteral("Rock"), QStringLiteral("2001"), QStringLiteral("1"),
                                 category, 200, 3);
}

void report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-44s median %.4f ms, slowest %.4f ms (%zu starts)\n", what, ms[ms.size() / 2], ms.back(),
              ms.size());
}

// Entries ordered by count as the play-count file is read.
void fill(TStringListEx<QString>& usage, int entries, bool allDistinct) {
  std::mt19937 random(1);
  std::exponential_distribution<double> spread(1.0 / 30.0);
  std::vector<std::pair<QString, QString>> rows;
  rows.reserve(entries);
  for (int i = 0; i < entries; ++i) {
    constexpr int kDistinctOfAMillionPlays = 1413;
    const int count = allDistinct ? (i < kDistinctOfAMillionPlays ? i + 1 : 1) : 1 + int(spread(random));
    rows.emplace_back(PlayCounts::Format(count),
                      QStringLiteral("/music/Artist %1/Album/Song %2.mp3").arg(i % 997).arg(i));
  }
  std::sort(rows.begin(), rows.end());
  usage.Reserve(entries + 1000);
  for (const auto& [count, path] : rows) usage.AddObject(path, count);
}

void run(TAudioHandler& engine, int entries, bool allDistinct) {
  TQuivLibraryControl browser;
  FakeChoiceLibrary library(browser);
  BenchPlayer bench(engine, library);
  // Streamed songs: the service takes them, no file is opened.
  bench.streaming.streamed = {true, false};
  TStringListEx<QString>& usage = bench.player.UsageList();
  fill(usage, entries, allDistinct);
  // The index is built when the play counts are handed over, before any start.
  QElapsedTimer timer;
  timer.start();
  bench.player.UsageListRead();
  SongStart& start = bench.player.Start();
  std::printf("%s: index of %d entries built in %.2f ms\n",
              allDistinct ? "1413 distinct counts (a million plays)" : "realistic counts", entries,
              timer.nsecsElapsed() / 1e6);

  std::mt19937 random(2);
  std::vector<double> known;
  std::vector<double> fresh;
  for (int i = 0; i < 2000; ++i) {
    const bool isNew = i % 2 == 1;
    TSongPtr song = makeSong(isNew ? QStringLiteral("spotify:track:new%1").arg(i)
                                   : usage.Strings(int(random() % usage.Count())));
    const double before = threadCpuMs();
    start.handleNormalSong(song);
    (isNew ? fresh : known).push_back(threadCpuMs() - before);
  }
  report("  start of a song already counted", known);
  report("  start of a song played for the first time", fresh);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
  qputenv("QORVANE_AUDIO", "null");
  AudioLibrary::setNullDeviceVirtualClock(true);
  {
    TAudioHandler engine;
    engine.InitDevices(1, 1);
    run(engine, entries, false);
    run(engine, entries, true);
  }

  // The engine's file open, for comparison.
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("song.mp3"));
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(fixtures::makeMp3(200));
  file.close();
  {
    TAudioHandler engine;
    engine.InitDevices(1, 1);
    const TEqualizerValues flat = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 100};
    std::vector<double> opens;
    for (int i = 0; i < 50; ++i) {
      const double before = threadCpuMs();
      engine.PlaySong(path, flat, 0);
      opens.push_back(threadCpuMs() - before);
    }
    report("engine PlaySong of a 200 s MP3 (apart)", opens);
  }
  AudioLibrary::shutdown();
  return 0;
}
