// Filing 100,000 generated songs into a browse tree of a few thousand rows
// (artist / album, realistic spread), then showing and hiding the sub-library
// in "All" and sorting. Every step must stay well under a second on one core.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <random>
#include <vector>

#include "controls/TBrowseTree.h"

namespace {

constexpr int kSongs = 100'000;
constexpr int kArtists = 4'000;

struct Filing {
  QString artist;
  QString album;
  TSongPtr song;
};

void report(const char* step, QElapsedTimer& timer) {
  std::printf("%-34s %8.1f ms\n", step, timer.nsecsElapsed() / 1e6);
  timer.restart();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  // Artists follow a long tail: a few have hundreds of songs, most a handful.
  std::mt19937 random(7);
  std::vector<double> weights(kArtists);
  for (int i = 0; i < kArtists; ++i) weights[i] = 1.0 / (1 + i % 997);
  std::discrete_distribution<int> popularity(weights.begin(), weights.end());
  std::vector<Filing> filings;
  filings.reserve(kSongs);
  for (int i = 0; i < kSongs; ++i) {
    const int artist = popularity(random);
    const QString artistName =
        (i % 7 == 0 ? QStringLiteral("the ") : QString()) + QStringLiteral("Artist %1").arg(artist);
    const QString album = QStringLiteral("Album %1").arg((i / 11) % 6);
    const QString path = QStringLiteral("/music/%1/%2/%3.mp3").arg(artistName, album).arg(i);
    filings.push_back(
        {artistName, album,
         std::make_shared<TSong>(QStringLiteral("Song %1").arg(i), artistName, album, path, QString(),
                                 QString(), QString(), QStringLiteral("Music"), 200, 0)});
  }

  for (const bool showSubItems : {true, false}) {
    std::printf("ShowSubItems %s\n", showSubItems ? "on" : "off");
    TBrowseTree tree;
    tree.ShowSubItems = showSubItems;
    QElapsedTimer timer;
    timer.start();
    for (const Filing& f : filings) tree.AddSong(f.artist, f.album, f.song);
    report("  file 100,000 songs", timer);
    tree.ShowSubLibrary(1, true);
    report("  show in All (copy + sort)", timer);
    tree.SortLibrary();
    report("  sort the whole library", timer);
    tree.ShowSubLibrary(1, false);
    report("  hide from All", timer);
    int found = 0;
    for (const Filing& f : filings) found += tree.GetSong(f.song->GetFileName()) ? 1 : 0;
    report("  find 100,000 songs by file name", timer);
    // A refresh after a folder of 10,000 songs was deleted.
    for (int i = 0; i < 10'000; ++i) {
      const Filing& f = filings[size_t(i) * 7 % filings.size()];
      if (TSongPtr song = tree.GetSong(f.song->GetFileName())) tree.RemoveSong(song, true);
    }
    report("  find and remove 10,000 songs", timer);
    std::printf("  found %d\n", found);
    std::printf("  rows %d, songs %d\n", int(tree.GetLibraries().Objects(1)->Items.Count()),
                tree.GetTotalSongCount());
    tree.Clear(true);
    report("  clear", timer);
  }
  return 0;
}
