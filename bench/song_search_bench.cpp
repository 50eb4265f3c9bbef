// The song search window over a library of 100,000 songs filed in a real
// library browser: "a", which nearly every song matches, from its Enter in
// the search box to the first rows painted (goal under 100 ms, and at most
// three times a bare pass of the matching rule over the same songs, timed in
// the same run: one thread asking each song's stored texts in place), then a
// header click re-sorting those rows and repainting (goal under 300 ms), at
// once and a second after the rows show.
// The window opens as the program opens it, so what it makes ready on opening
// has the time a guest takes to type before the first Enter (half a second,
// at least what making it ready took here: printed, timed after the rounds).
// A plain timing tool: run it by hand from build/bench.
//
// The view's row items (one per row a search may find) are made on the
// window's thread once it is painted: printed too.
//
// Usage: song_search_bench [songs, default 100000] [rounds, default 5] [unprepared]
// unprepared: the window's opening makes nothing ready for the search, for a
// comparison in the same build.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/TBrowseTree.h"
#include "controls/TQuivLibraryControl.h"
#include "core/ProcessValues.h"
#include "core/SongSearchRoom.h"
#include "core/TagTextNeedle.h"
#include "library/BrowseTreeTarget.h"
#include "library/DetachedSongSearchPartner.h"
#include "library/TSongSearchForm.h"

namespace {

// The search reaches the library browser as the main window's partner does.
class BrowserPartner : public DetachedSongSearchPartner {
 public:
  BrowserPartner(TQuivLibraryControl& browser, bool prepare) : browser_(browser), prepare_(prepare) {}
  QList<TSongPtr> FindSongsMatching(const QString& text) override {
    QList<TSongPtr> songs;
    browser_.FindSongsMatching(false, text, songs);
    return songs;
  }
  qsizetype PrepareSearch() override { return prepare_ ? browser_.PrepareSearch(false) : 0; }

 private:
  TQuivLibraryControl& browser_;
  const bool prepare_;
};

// The matching rule alone, over the same songs on one thread: the floor any search stands on.
// It asks the songs' stored texts in place, as the search does; texts copied out of each song
// would cost more than the search itself and make any search look cheap beside them.
int barePass(const QList<TSongPtr>& songs, const QString& text) {
  const TagTextNeedle needle(text);
  int matches = 0;
  for (const TSongPtr& song : songs) matches += song->TagTextsContain(needle) ? 1 : 0;
  return matches;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  const int songCount = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const bool prepare = !(argc > 3 && qstrcmp(argv[3], "unprepared") == 0);
  QTemporaryDir data;
  DATADIR = data.path();

  TQuivLibraryControl browser;
  BrowseTreeTarget library(browser);
  library.AddSubLibrary(QStringLiteral("Music"), -1);
  for (int i = 0; i < songCount; ++i) {
    const QString artist = QStringLiteral("Artist %1").arg(i / 25);
    const QString album = QStringLiteral("Record %1").arg(i / 10);
    library.AddSong(artist, album,
                    std::make_shared<TSong>(QStringLiteral("Song %1").arg(i), artist, album,
                                            QStringLiteral("/music/%1/%2/%3.mp3").arg(artist, album).arg(i),
                                            QStringLiteral("Pop"), QStringLiteral("2001"),
                                            QStringLiteral("01. "), QStringLiteral("Music"), 200, i % 6),
                    false);
  }
  library.SortLibrary();
  const QList<TSongPtr>& all = browser.Tree().GetAllSongs();

  BrowserPartner partner(browser, prepare);
  TSongSearchForm form;
  form.SetPartner(partner);
  auto* edit = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
  auto* table = form.findChild<QTableView*>(QStringLiteral("libraryView"));
  if (!edit || !table) return 1;
  // The opening has the view make its row items once painted: two resets of the empty rows, on the window's
  // thread.
  QElapsedTimer rowItemsTimer;
  int openingResets = 0;
  double rowItemsMs = 0;
  QObject::connect(table->model(), &QAbstractItemModel::modelAboutToBeReset, [&] {
    if (openingResets == 0) rowItemsTimer.start();
  });
  QObject::connect(table->model(), &QAbstractItemModel::modelReset, [&] {
    if (openingResets < 2 && ++openingResets == 2) rowItemsMs = rowItemsTimer.nsecsElapsed() / 1e6;
  });
  form.show();
  // The guest reads the window and types the letter.
  constexpr int kGuestGapMs = 500;
  QTest::qWait(kGuestGapMs);

  const bool rowItemsAhead = openingResets == 2;
  std::vector<double> bare, search, sort, settled;
  int matched = 0, rows = 0;
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    matched = barePass(all, QStringLiteral("a"));
    bare.push_back(timer.nsecsElapsed() / 1e6);

    edit->setText(QStringLiteral("a"));
    timer.restart();
    QTest::keyClick(edit, Qt::Key_Return);
    form.repaint();
    search.push_back(timer.nsecsElapsed() / 1e6);
    rows = table->model()->rowCount();

    timer.restart();
    form.SortByColumn(2);
    form.repaint();
    sort.push_back(timer.nsecsElapsed() / 1e6);

    // As a user clicks: a second after the rows show, the window idle meanwhile.
    QTest::keyClick(edit, Qt::Key_Return);
    form.repaint();
    QTest::qWait(1000);
    timer.restart();
    form.SortByColumn(2);
    form.repaint();
    settled.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::printf("Enter, round by round:");
  for (const double ms : search) std::printf(" %.1f", ms);
  std::printf(" ms\n");
  const double bareMs = median(bare), searchMs = median(search);
  std::printf("library: %d songs; \"a\" matches %d (bare pass), %d rows shown\n", int(all.size()), matched,
              rows);
  std::printf("bare pass of the matching rule: median %.1f ms\n", bareMs);
  std::printf(
      "Enter to the first rows painted: median %.1f ms, worst %.1f ms (goal < 100 ms); %.2f x the bare pass "
      "(goal <= 3)\n",
      searchMs, *std::max_element(search.begin(), search.end()), searchMs / bareMs);
  std::printf("title column click, sorted and repainted: median %.1f ms, worst %.1f ms (goal < 300 ms)\n",
              median(sort), *std::max_element(sort.begin(), sort.end()));
  std::printf(
      "title column click a second after the rows show: median %.1f ms, worst %.1f ms (goal < 300 ms)\n",
      median(settled), *std::max_element(settled.begin(), settled.end()));
  // What the opening makes ready, timed alone once the rounds are done.
  if (prepare) {
    SongSearchRoom room;
    QElapsedTimer timer;
    timer.start();
    room.Prepare(all.size());
    room.Take();
    std::printf("room made ready on opening: %.1f ms (the guest's gap before the first Enter: %d ms)\n",
                timer.nsecsElapsed() / 1e6, kGuestGapMs);
    if (rowItemsAhead)
      std::printf(
          "the view's row items made on opening, after its first paint: %.1f ms on the window's thread\n",
          rowItemsMs);
  } else {
    std::printf("unprepared: the opening made nothing ready\n");
  }
  return rows == matched ? 0 : 2;
}
