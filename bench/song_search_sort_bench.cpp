// The song search window holding a search result of 100,000 songs: the time
// of a header click (the sort of every row by the collation of one column)
// followed by the repaint of the window, for a text column and the
// popularity column, whose texts come from a play-count list of half as many
// entries. The first click on a column makes its ranks (those of the last
// column sorted by are made ahead as the rows show); the later ones reuse them.
//
// Usage: song_search_sort_bench [songs, default 100000]

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "controls/PlayCountIndex.h"
#include "core/ProcessValues.h"
#include "library/DetachedSongSearchPartner.h"
#include "library/SongTableModel.h"
#include "library/TSongSearchForm.h"

namespace {

constexpr int kRounds = 6;

QString path(int i) { return QStringLiteral("/music/Artist %1/Album/%2 Song.mp3").arg(i % 997).arg(i); }

// The library as the search finds it, with the play counts of every other song.
class BenchPartner : public DetachedSongSearchPartner {
 public:
  explicit BenchPartner(int songCount) {
    for (int i = 0; i < songCount; ++i) {
      songs << std::make_shared<TSong>(
          QStringLiteral("Title %1").arg(int((qint64(i) * 7919) % songCount)),
          QStringLiteral("artist %1").arg((i * 31) % 5000), QStringLiteral("Album"), path(i),
          QStringLiteral("Pop"), QStringLiteral("2001"), QString(), QStringLiteral("Music"), 185, i % 6);
    }
    for (int i = 0; i < songCount / 2; ++i)
      usage.AddObject(path(2 * i), QStringLiteral("%1").arg(1 + i / 500, 5, 10, QChar('0')));
    counts.SetList(&usage);
  }
  QList<TSongPtr> FindSongsMatching(const QString&) override { return songs; }
  PlayCountIndex* PlayCounts() override { return &counts; }

  QList<TSongPtr> songs;
  PlayCountIndex::List usage;
  PlayCountIndex counts;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  // The keyboard's layout file goes to a data folder of the run's own.
  QTemporaryDir data;
  DATADIR = data.path();
  BenchPartner partner(argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000);
  TSongSearchForm form;
  form.SetPartner(partner);
  form.show();
  form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("t"));
  form.SearchButtonClick();
  form.repaint();
  std::printf("rows: %d\n", form.Results().rowCount());

  for (int column :
       {int(SongTableModel::kTitle), int(SongTableModel::kArtist), int(SongTableModel::kPopularity)}) {
    std::vector<qint64> times;
    for (int round = 0; round < kRounds; ++round) {
      QElapsedTimer timer;
      timer.start();
      form.SortByColumn(column);
      form.repaint();
      times.push_back(timer.nsecsElapsed());
    }
    const qint64 first = times.front();
    std::sort(times.begin(), times.end());
    std::printf("sort by column %d and repaint: first %.1f ms; median %.1f ms, worst %.1f ms\n", column,
                double(first) / 1e6, double(times[times.size() / 2]) / 1e6, double(times.back()) / 1e6);
  }
  // As a user clicks: a second after the rows of a new search show, on the
  // last column sorted by, whose ranks the window makes ahead (popularity's it does not).
  form.SearchButtonClick();
  form.repaint();
  QTest::qWait(1000);
  QElapsedTimer timer;
  timer.start();
  form.SortByColumn(SongTableModel::kArtist);
  form.repaint();
  std::printf("sort by column %d and repaint a second after the rows show: %.1f ms\n",
              int(SongTableModel::kArtist), double(timer.nsecsElapsed()) / 1e6);
  form.DetachPartner();
  return 0;
}
