// The most-played choice at 100,000 library songs and 50,000 play-count entries: a choice whose
// first draw qualifies (its file is on disk, the library answers by path), and the worst case
// where 10,000 candidates are drawn until every one is rejected, with the longest stretch
// between two runs of the window's events. Wall-clock times; median and slowest.
//
// Usage: auto_choice_bench [songs, default 100000] [entries, default 50000]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/BenchPlayer.h"
#include "controls/TBrowseTree.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "library/MusicRootPos.h"
#include "playback/AutoChoice.h"
#include "playback/PlayCounts.h"
#include "playback/TAudioHandler.h"

namespace {

void report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-58s median %.4f ms, slowest %.4f ms (%zu)\n", what, ms[ms.size() / 2], ms.back(), ms.size());
}

// The library answers by path from its browse tree, as the main window's does.
class TreeLibrary : public FakeChoiceLibrary {
 public:
  TreeLibrary(TQuivLibraryControl& browser, TBrowseTree& tree) : FakeChoiceLibrary(browser), tree_(tree) {}
  TSongPtr LibrarySong(const QString& path) override { return tree_.GetSong(path); }

 private:
  TBrowseTree& tree_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qputenv("QORVANE_AUDIO", "null");
  const int songCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
  const int entries = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, songCount) : 50000;
  QTemporaryDir data;
  qputenv("QORVANE_DATA_DIR", data.path().toUtf8());
  QTemporaryDir folder;
  const QString root = folder.path();

  using namespace OptionCaption;
  TOptionListModel options(QStringList{kRandomPlayIfQueueIsEmpty, kRandomBetweenMostPlayed});
  options.TranslateRows([](const QString& text) { return text; });
  OptionFlags::setProperty(kRandomPlayIfQueueIsEmpty, true, true);
  OptionFlags::setProperty(kRandomBetweenMostPlayed, true, true);

  TBrowseTree tree;
  tree.AddSubLibrary(QStringLiteral("All"), -1);
  tree.ShowSubLibrary(tree.AddSubLibrary(QStringLiteral("Music"), -1), true);
  QStringList paths;
  for (int i = 0; i < songCount; ++i) {
    const QString path = root + QStringLiteral("/%1/%2.mp3").arg(i / 100).arg(i);
    paths << path;
    auto song =
        std::make_shared<TSong>(QStringLiteral("Title %1").arg(i), QStringLiteral("Artist %1").arg(i / 100),
                                QStringLiteral("Album %1").arg(i / 10), path, QStringLiteral("Rock"),
                                QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("Music"), 200, 3);
    tree.AddSong(song->GetArtist(), song->GetAlbum(), song);
  }
  TAudioHandler engine;
  engine.InitDevices(1, 1);
  TQuivLibraryControl browser;
  TreeLibrary library(browser, tree);
  library.roots = {{root, true}};
  BenchPlayer bench(engine, library);
  QElapsedTimer sincePump;
  qint64 longestGapNs = 0;
  // Each pump of the choice's wait: the longest gap between two, and the events run.
  struct Pump : TestStep {
    QElapsedTimer& sincePump;
    qint64& longestGapNs;
    Pump(QElapsedTimer& since, qint64& longest) : sincePump(since), longestGapNs(longest) {}
    void Run() override {
      longestGapNs = std::max(longestGapNs, sincePump.nsecsElapsed());
      QCoreApplication::processEvents();
      sincePump.restart();
    }
  } pump(sincePump, longestGapNs);
  bench.ticks.onProcessEvents = &pump;
  AutoChoice& choice = bench.player.Chooser();
  QList<TSongPtr>& played = bench.player.Start().PlayedList();
  // Every entry above 1 (ascending), so the candidates are the 70 % cap; their files exist.
  TStringListEx<QString>& usage = bench.player.UsageList();
  for (int i = 0; i < entries; ++i) usage.AddObject(paths.at(i), PlayCounts::Format(2 + i));
  bench.player.UsageListRead();
  for (int i = 0; i < entries; ++i) {
    const QString path = paths.at(i);
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile(path).open(QIODevice::WriteOnly);
  }

  std::printf("songs %d, play-count entries %d, candidates %d\n", songCount, entries,
              choice.MostPlayedCandidates());

  // The library builds its index by path on the first look-up, once.
  {
    QElapsedTimer timer;
    timer.start();
    choice.FindRandomSong();
    std::printf("%-58s %.4f ms\n", "first choice (the library's path index is built)",
                timer.nsecsElapsed() / 1e6);
  }
  std::vector<double> first;
  for (int run = 0; run < 2000; ++run) {
    bench.clearQueue();
    played.clear();
    QElapsedTimer timer;
    timer.start();
    const bool chosen = choice.FindRandomSong();
    first.push_back(timer.nsecsElapsed() / 1e6);
    if (!chosen) std::printf("no choice in run %d\n", run);
  }
  report("most-played choice, first draw qualifies", first);

  // Worst case: 10,000 candidates (the last entries above 1), none in a checked root.
  for (int i = 0; i < entries; ++i) usage.SetObject(i, PlayCounts::Format(i >= entries - 10000 ? 5 : 1));
  library.roots = {{QStringLiteral("/elsewhere"), true}, {root, false}};
  std::printf("worst case candidates %d\n", choice.MostPlayedCandidates());
  std::vector<double> worst;
  std::vector<double> gaps;
  for (int run = 0; run < 10; ++run) {
    OptionFlags::setProperty(kRandomPlayIfQueueIsEmpty, true, true);
    played.clear();
    longestGapNs = 0;
    QElapsedTimer timer;
    timer.start();
    sincePump.start();
    choice.FindRandomSong();
    worst.push_back(timer.nsecsElapsed() / 1e6);
    longestGapNs = std::max(longestGapNs, sincePump.nsecsElapsed());
    gaps.push_back(longestGapNs / 1e6);
  }
  report("worst case, N = 10,000, none qualifies", worst);
  report("longest stretch without window events", gaps);
  return 0;
}
