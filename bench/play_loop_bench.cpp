// The play loop's tick, as the player assembles it, with 100,000 play-count entries and 50 songs
// in the real queue: a tick that only counts down (the engine plays a 4-minute MP3 on the "No
// sound" device) and a tick that starts the next song, with the queue's share of it apart.
// Started songs are streamed, so no file is opened in the timed tick; the engine's open and
// prescan of a 4-minute MP3 are timed apart. The library's songs are not read by the tick, so
// their number does not enter these figures. The play-count index is built when the play counts
// are handed over after reading, outside any tick, and is timed apart. Reports the median and
// slowest (CPU time).
//
// Usage: play_loop_bench [entries, default 100000]

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "bench/BenchPlayer.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "platform/audio/AudioLibrary.h"
#include "playback/PlayCounts.h"
#include "playback/TAudioHandler.h"
#include "tests/support/AudioFixtures.h"

namespace {

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-48s median %.4f ms, slowest %.4f ms (%zu)\n", what, ms[ms.size() / 2], ms.back(), ms.size());
}

TSongPtr makeSong(const QString& path, const QString& category) {
  return std::make_shared<TSong>(QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Album"),
                                 path, QStringLiteral("Rock"), QStringLiteral("2001"), QStringLiteral("1"),
                                 category, 240, 3);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
  qputenv("QORVANE_AUDIO", "null");
  AudioLibrary::setNullDeviceVirtualClock(true);
  QTemporaryDir folder;
  const QString mp3 = folder.filePath(QStringLiteral("song.mp3"));
  QFile file(mp3);
  if (file.open(QIODevice::WriteOnly)) file.write(fixtures::makeMp3(240));
  file.close();
  // A 4 s cross-fade and 4 s overlap.
  TOptionListModel options(QStringList{OptionCaption::kFadeBetweenSongs});
  options.TranslateRows([](const QString& text) { return text; });
  OptionFlags::setProperty(OptionCaption::kFadeBetweenSongs, true, true);
  {
    TAudioHandler engine;
    engine.InitDevices(1, 1);
    TQuivLibraryControl browser;
    FakeChoiceLibrary library(browser);
    BenchPlayer bench(engine, library);
    bench.values.SetPosition(AudioValues::FadeTime, 4);
    bench.values.SetPosition(AudioValues::Overlap, -4);
    // Streamed songs: the service takes them, no file is opened.
    bench.streaming.streamed = {true, false};
    Player& player = bench.player;
    TStringListEx<QString>& usage = player.UsageList();
    usage.Reserve(entries + 1000);
    std::vector<std::pair<QString, QString>> rows;
    for (int i = 0; i < entries; ++i)
      rows.emplace_back(PlayCounts::Format(1 + i % 300),
                        QStringLiteral("/music/A%1/Song %2.mp3").arg(i % 997).arg(i));
    std::sort(rows.begin(), rows.end());
    for (const auto& [count, path] : rows) usage.AddObject(path, count);
    const double loadBefore = threadCpuMs();
    player.UsageListRead();
    const double loadMs = threadCpuMs() - loadBefore;
    SongStart& start = player.Start();
    PlayLoop& loop = player.Loop();

    // Countdown ticks while a 4-minute MP3 plays.
    const TEqualizerValues flat = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 100};
    std::vector<double> opens;
    for (int i = 0; i < 20; ++i) {
      const double before = threadCpuMs();
      engine.PlaySong(mp3, flat, 0);
      opens.push_back(threadCpuMs() - before);
    }
    start.StoreCurrentSong(makeSong(mp3, QStringLiteral("Pop")));
    start.State().songPlaying = true;
    start.State().remainingSeconds = 200;
    QList<TSongPtr> fifty;
    for (int i = 0; i < 50; ++i)
      fifty << makeSong(QStringLiteral("spotify:track:%1").arg(i), QStringLiteral("Spotify"));
    bench.admit(fifty);
    std::vector<double> countdown;
    for (int i = 0; i < 5000; ++i) {
      const double before = threadCpuMs();
      loop.PlaySteps();
      countdown.push_back(threadCpuMs() - before);
      start.State().remainingSeconds = 200;
    }
    report("countdown tick", countdown);

    // Ticks that start the next song, the queue kept at 50; the first start of a run is reported
    // apart, as it is the one a lazily built structure would slow down.
    start.State().remainingSeconds = 0;
    bench.admit({makeSong(QStringLiteral("spotify:track:first"), QStringLiteral("Spotify"))});
    const double firstBefore = threadCpuMs();
    loop.PlaySteps();
    report("first tick that starts a song", {threadCpuMs() - firstBefore});
    std::vector<double> starts;
    for (int i = 0; i < 2000; ++i) {
      start.State().remainingSeconds = 0;
      bench.admit({makeSong(QStringLiteral("spotify:track:%1").arg(50 + i), QStringLiteral("Spotify"))});
      const double before = threadCpuMs();
      loop.PlaySteps();
      starts.push_back(threadCpuMs() - before);
    }
    report("tick that starts a song (besides the engine)", starts);
    // The real queue's share of such a tick: taking its front song off a queue of 50, with the
    // queue-changed event and the skip menu it keeps.
    std::vector<double> removals;
    for (int i = 0; i < 2000; ++i) {
      bench.admit({makeSong(QStringLiteral("spotify:track:r%1").arg(i), QStringLiteral("Spotify"))});
      bench.queue.LockSongs();
      const double before = threadCpuMs();
      bench.queue.RemoveSongFromQueue();
      removals.push_back(threadCpuMs() - before);
      bench.queue.UnlockSongs();
    }
    report("  of which the queue takes its front song", removals);
    report("engine open and prescan of a 4-minute MP3 (apart)", opens);
    report("play-count index built at load (apart)", {loadMs});
  }
  AudioLibrary::shutdown();
  return 0;
}
