// A guest's tap on a big category: "Play Now" and "Select all" on a category of
// 2,000 songs the song list shows, with 200 songs queued and every length
// known (as the library file gives them). Each command runs on the real
// playback assembly over the "No sound" device; the tick "Play Now" runs
// itself takes the first song. The goal is under 300 ms for each: a tap that
// answers at once. Wall-clock times of several rounds; median and slowest.
//
// Usage: queue_commands_bench [category songs, default 2000] [queued, default 200] [rounds, default 5]

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/BenchPlayer.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "playback/PlayLoop.h"
#include "playback/QueueCommands.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"

namespace {

// Every song's file is there: the command's own work is measured, not the disk.
class FilesThere : public PlayerSeams {
 public:
  bool FileExists(const QString&) const override { return true; }
  qint64 NowMs() const override { return timer_.elapsed(); }
  FilesThere() { timer_.start(); }

 private:
  QElapsedTimer timer_;
};

QList<TSongPtr> songs(const QString& prefix, int count) {
  QList<TSongPtr> list;
  for (int i = 0; i < count; ++i) {
    const QString name = prefix + QString::number(i);
    list << std::make_shared<TSong>(name, QStringLiteral("Artist"), QStringLiteral("Album"),
                                    QStringLiteral("/music/") + name + QStringLiteral(".mp3"), QStringLiteral("Pop"),
                                    QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("Music"), 200, 3);
  }
  return list;
}

void report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-44s median %.1f ms, slowest %.1f ms (%zu rounds, goal < 300 ms)\n", what, ms[ms.size() / 2],
              ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QORVANE_AUDIO", "null");
  QApplication app(argc, argv);
  QTemporaryDir data;
  qputenv("QORVANE_DATA_DIR", data.path().toUtf8());
  const int categorySize = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const int queuedSize = argc > 2 ? std::max(0, std::atoi(argv[2])) : 200;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

  TOptionListModel options(QStringList{OptionCaption::kEnableDeselectAllMenu, OptionCaption::kAllowDuplicatesInQueue});
  options.TranslateRows([](const QString& text) { return text; });
  OptionFlags::setProperty(OptionCaption::kEnableDeselectAllMenu, true, true);

  TAudioHandler engine;
  engine.InitDevices(1, 1);
  TQuivLibraryControl browser;
  FakeChoiceLibrary library(browser);
  FilesThere files;
  BenchPlayer bench(engine, library, files);
  QueueCommands& commands = bench.player.Commands();
  bench.window.lastActiveList = PlayerWindow::ListKind::LibraryBrowser;
  bench.ticks.tickLoop = &bench.player.Loop();

  std::vector<double> playNow, selectAll;
  for (int round = 0; round < rounds; ++round) {
    bench.clearQueue();
    bench.admit(songs(QStringLiteral("Queued %1 ").arg(round), queuedSize));
    bench.window.shownListSongs = songs(QStringLiteral("Category %1 ").arg(round), categorySize);
    QElapsedTimer timer;
    timer.start();
    commands.PlayNowClick();
    playNow.push_back(timer.nsecsElapsed() / 1e6);

    bench.clearQueue();
    bench.admit(songs(QStringLiteral("Queued again %1 ").arg(round), queuedSize));
    bench.window.shownListSongs = songs(QStringLiteral("Selected %1 ").arg(round), categorySize);
    timer.restart();
    commands.SelectAllClick();
    selectAll.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::printf("%d songs in the category, %d queued\n", categorySize, queuedSize);
  report("Play Now (the category, then its first song)", playNow);
  report("Select all (every song a guest's pick)", selectAll);
  return 0;
}
