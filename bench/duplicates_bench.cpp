// The duplicates finder over a library of 100,000 songs holding 1,000 groups
// of 2 to 5 duplicates (their cases mixed) among singles: the search against
// a plain pass that only lower-cases each song's artist and title and puts
// them in a hash set, and the time from the Find button to the rows shown
// (the model filled and sorted, the window painted).

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <vector>

#include "core/ProcessValues.h"
#include "library/DetachedDuplicatesPartner.h"
#include "library/DuplicateSearch.h"
#include "library/SongTableModel.h"
#include "library/TDuplicatesForm.h"

namespace {

constexpr int kSongs = 100000;
constexpr int kGroups = 1000;
constexpr int kRounds = 7;

TSongPtr makeSong(const QString& artist, const QString& title, int i) {
  return std::make_shared<TSong>(title, artist, QStringLiteral("Album %1").arg(i % 1300),
                                 QStringLiteral("/music/Artist/Album/%1 Song.mp3").arg(i),
                                 QStringLiteral("Pop"), QStringLiteral("2001"), QString(),
                                 QStringLiteral("Music"), 185, i % 6);
}

// The library in a shuffled order, so groups are spread over it.
std::vector<TSongPtr> makeLibrary() {
  std::mt19937 random(20240611);
  std::vector<TSongPtr> songs;
  songs.reserve(kSongs);
  int i = 0;
  for (int group = 0; group < kGroups; ++group) {
    const int members = 2 + group % 4;
    for (int m = 0; m < members; ++m, ++i) {
      QString artist = QStringLiteral("Group Artist %1").arg(group);
      QString title = QStringLiteral("Shared Title %1").arg(group);
      if (m % 2) {
        artist = artist.toUpper();
        title = title.toLower();
      }
      songs.push_back(makeSong(artist, title, i));
    }
  }
  for (; i < kSongs; ++i)
    songs.push_back(
        makeSong(QStringLiteral("Artist %1").arg(i % 4999), QStringLiteral("Title number %1").arg(i), i));
  std::shuffle(songs.begin(), songs.end(), random);
  return songs;
}

class BenchPartner : public DetachedDuplicatesPartner {
 public:
  std::vector<TSongPtr> AllSongs() override { return songs; }
  int VisibleSongCount() override { return int(songs.size()); }

  std::vector<TSongPtr> songs;
};

double medianMs(std::vector<qint64> times) {
  std::sort(times.begin(), times.end());
  return double(times[times.size() / 2]) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  QTemporaryDir data;
  DATADIR = data.path();
  BenchPartner partner;
  partner.songs = makeLibrary();

  std::vector<qint64> plainTimes, searchTimes, shownTimes;
  qsizetype keys = 0, found = 0;
  for (int round = 0; round < kRounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    {
      // The set goes within the timing, as the search's hash does.
      QSet<DuplicateSearch::Key> seen;
      seen.reserve(qsizetype(partner.songs.size()));
      for (const TSongPtr& song : partner.songs)
        seen.insert({song->GetArtist().toLower(), song->GetTitle().toLower()});
      keys = seen.size();
    }
    plainTimes.push_back(timer.nsecsElapsed());

    std::atomic<int> handled{0};
    timer.restart();
    found = DuplicateSearch::Find(partner.songs, handled).size();
    searchTimes.push_back(timer.nsecsElapsed());
  }
  const double plain = medianMs(plainTimes), search = medianMs(searchTimes);
  std::printf("songs: %d, keys: %lld, duplicates found: %lld\n", kSongs, qlonglong(keys), qlonglong(found));
  std::printf("plain hash pass: median %.1f ms\n", plain);
  std::printf("FindDups:        median %.1f ms (%.2fx the plain pass, goal at most 2x)\n", search,
              search / plain);

  TDuplicatesForm form;
  form.SetPartner(partner);
  form.resize(1280, 800);
  form.show();
  for (int round = 0; round < kRounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    form.findButtonClick();
    form.WaitForSearch();
    form.Timer1Timer();
    form.repaint();
    shownTimes.push_back(timer.nsecsElapsed());
  }
  std::sort(shownTimes.begin(), shownTimes.end());
  std::printf("Find to rows shown (%d rows): median %.1f ms, worst %.1f ms (goal under 1000 ms)\n",
              form.Rows().rowCount(), medianMs(shownTimes), double(shownTimes.back()) / 1e6);
  form.DetachPartner();
  return 0;
}
