// The playlist manager's library half over a library of 100,000 songs, shown
// at the size of a full-HD window's lower half: the time from RefreshLibrary
// to the rows painted, the longest stall of the GUI thread meanwhile (a 5 ms
// timer's largest gap between ticks, and the hand-over of the rows on its
// own), and a header click that sorts every row and repaints, for a text
// column and the popularity column, whose texts come from a 50,000-entry
// play-count list.

#include <QApplication>
#include <QCollator>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/PlayCountIndex.h"
#include "library/PlaylistDialogs.h"
#include "library/SongTableModel.h"
#include "library/playlistmanager/DetachedPlaylistLibraryPartner.h"
#include "library/playlistmanager/PlaylistLibraryHost.h"
#include "library/playlistmanager/PlaylistLibraryPanel.h"

namespace {

constexpr int kSongs = 100000;
constexpr int kPlayCounts = 50000;
constexpr int kRounds = 6;
constexpr int kStallTick = 5;  // ms

QString path(int i) { return QStringLiteral("/music/Artist %1/Album/%2 Song.mp3").arg(i % 997).arg(i); }

double ms(qint64 nanoseconds) { return double(nanoseconds) / 1e6; }

// The library with the play counts of every other song.
class BenchPartner : public DetachedPlaylistLibraryPartner {
 public:
  BenchPartner() {
    songs.reserve(kSongs);
    for (int i = 0; i < kSongs; ++i) {
      songs.push_back(std::make_shared<TSong>(
          QStringLiteral("Title %1").arg((i * 7919) % kSongs),
          QStringLiteral("artist %1").arg((i * 31) % 5000), QStringLiteral("Album %1").arg(i % 3001), path(i),
          QStringLiteral("Pop"), QStringLiteral("2001"), QString(), QStringLiteral("Music"), 185, i % 6));
    }
    for (int i = 0; i < kPlayCounts; ++i)
      usage.AddObject(path(2 * i), QStringLiteral("%1").arg(1 + i / 500, 5, 10, QChar('0')));
    counts.SetList(&usage);
  }
  bool HasAllLibrary() override { return true; }
  std::vector<TSongPtr> AllSongs() override { return songs; }
  PlayCountIndex* PlayCounts() override { return &counts; }

  std::vector<TSongPtr> songs;
  PlayCountIndex::List usage;
  PlayCountIndex counts;
};

class BenchHost : public PlaylistLibraryHost, public PlaylistDialogs {
 public:
  void AddToPlaylist(const TSongPtr&) override {}
  bool InQueueMode() const override { return false; }
  QString ChoosePlaylistFile(const QString&) override { return {}; }
  QString AskPlaylistName(const QString&, const QString&) override { return {}; }
  QString ChooseDeviceFolder(const QString&) override { return {}; }
  void Beep() override {}
  void Message(const QString&, const QString&, int) override {}
};

// The largest gap between the ticks of a 5 ms timer: how long the GUI thread was kept from its events.
class StallWatch {
 public:
  StallWatch() {
    timer_.setInterval(kStallTick);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
  }
  void Start() {
    clock_.start();
    last_ = 0;
    longest_ = 0;
    timer_.start();
  }
  qint64 Stop() {
    timer_.stop();
    return std::max(longest_, clock_.nsecsElapsed() - last_);
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

void report(const char* what, std::vector<qint64> times) {
  std::sort(times.begin(), times.end());
  std::printf("%s: median %.1f ms, worst %.1f ms\n", what, ms(times[times.size() / 2]), ms(times.back()));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  BenchPartner partner;
  BenchHost host;
  PlaylistLibraryPanel panel(host);
  panel.SetPartner(partner);
  panel.SetDialogs(host);
  panel.resize(1851, 400);
  panel.show();
  panel.PrepareShow();
  QApplication::processEvents();

  std::vector<qint64> shown, stalls, handOvers, starts;
  StallWatch watch;
  for (int round = 0; round < kRounds; ++round) {
    panel.MarkRefreshNeeded();
    QApplication::processEvents();
    watch.Start();
    QElapsedTimer timer;
    timer.start();
    panel.RefreshLibrary();
    starts.push_back(timer.nsecsElapsed());
    qint64 handOver = 0;
    while (panel.IsPlaylistThreadRunning()) {
      const qint64 before = timer.nsecsElapsed();
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      // The turn of the event loop in which the rows arrived holds the hand-over.
      if (!panel.IsPlaylistThreadRunning()) handOver = timer.nsecsElapsed() - before;
    }
    panel.findChild<QTableView*>(QStringLiteral("libraryView"))->repaint();
    shown.push_back(timer.nsecsElapsed());
    stalls.push_back(watch.Stop());
    handOvers.push_back(handOver);
  }
  std::printf("rows: %d, collation of locale %s\n", panel.LibraryRows().rowCount(),
              qPrintable(SongTableModel::SortCollator().locale().name()));
  report("RefreshLibrary to rows painted", shown);
  report("  RefreshLibrary call itself", starts);
  report("  hand-over of the rows", handOvers);
  report("  longest gap of a 5 ms timer", stalls);

  for (int column : {int(SongTableModel::kTitle), int(SongTableModel::kPopularity)}) {
    std::vector<qint64> first, again;
    for (int round = 0; round < kRounds; ++round) {
      // A fresh fill sorted by another column for each round, so the first click makes its column's keys.
      if (panel.SortColumn() != SongTableModel::kArtist) panel.SortByColumn(SongTableModel::kArtist);
      panel.MarkRefreshNeeded();
      panel.RefreshLibrary();
      while (panel.IsPlaylistThreadRunning()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      panel.repaint();
      for (std::vector<qint64>* times : {&first, &again}) {
        QElapsedTimer timer;
        timer.start();
        panel.SortByColumn(column);
        panel.repaint();
        times->push_back(timer.nsecsElapsed());
      }
    }
    std::printf("column %d:\n", column);
    report("  first header click, sort and repaint", first);
    report("  second header click (keys kept), sort and repaint", again);
  }
  panel.DetachPartner();
  return 0;
}
