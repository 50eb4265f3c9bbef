// The song list holding a library browser row of 100,000 songs with a
// 50,000-entry play-count list: the time of SetSongs for that row, and of one
// paint of the list at 1080 pixels height with titles, detail lines (play
// counts looked up per row) and rating stars.

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/TLibrary.h"
#include "controls/TQuivListItem.h"
#include "controls/TQuivSongControl.h"
#include "tests/controls/ListSkinFixture.h"

namespace {

constexpr int kSongs = 100000;
constexpr int kPlayCounts = 50000;
constexpr int kSubItems = 1000;
constexpr int kWidth = 640;
constexpr int kHeight = 1080;
constexpr int kSetSongsRounds = 5;
constexpr int kPaintRounds = 200;

double medianMs(std::vector<qint64>& nanoseconds) {
  std::sort(nanoseconds.begin(), nanoseconds.end());
  return double(nanoseconds[nanoseconds.size() / 2]) / 1e6;
}

QString path(int i) { return QStringLiteral("/music/Artist %1/Album/%2 Song.mp3").arg(i % 997).arg(i); }

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);

  // A row of 1,000 albums of 100 songs; titles in no order, so the sort works.
  TQuivListItem row(QStringLiteral("Row"));
  for (int s = 0; s < kSubItems; ++s) {
    auto* sub = new TQuivListSubItem(QStringLiteral("Album %1").arg(s));
    for (int i = s; i < kSongs; i += kSubItems) {
      sub->Songs << std::make_shared<TSong>(QStringLiteral("Title %1").arg((i * 7919) % kSongs),
                                            QStringLiteral("Artist"), sub->Name, path(i),
                                            QStringLiteral("Pop"), QStringLiteral("2001"),
                                            QStringLiteral("%1. ").arg(i % 20, 2, 10, QChar('0')),
                                            QStringLiteral("Music"), 185 + i % 300, i % 6);
    }
    row.SubItems.AddObject(sub->Name, sub);
  }
  // Play counts of every other song, ordered by count as the main window keeps them.
  PlayCountIndex::List usage;
  for (int i = 0; i < kPlayCounts; ++i)
    usage.AddObject(path(2 * i), QStringLiteral("%1").arg(1 + i / 500, 5, 10, QChar('0')));

  QWidget window;
  window.resize(kWidth, kHeight);
  TQuivSongControl control(&window);
  control.setGeometry(0, 0, kWidth, kHeight);
  skin::apply(control);
  control.SetRatings(true);
  control.SetShowPlayCount(true);
  control.SetPictureFavorite(skin::solid(24, 24, Qt::yellow));
  control.SetPictureStop(skin::solid(30, 30, Qt::red));
  control.SetPicturePreview(skin::solid(30, 30, Qt::green));
  control.SetUsageList(&usage);
  control.SetBackgroundImage(skin::solid(1920, 1080, skin::kBackground));
  window.show();
  control.grab();  // the first paint makes the drawing resources

  std::vector<qint64> setSongs;
  QElapsedTimer timer;
  for (int round = 0; round < kSetSongsRounds; ++round) {
    timer.start();
    control.SetSongs(&row, -1, true);
    setSongs.push_back(timer.nsecsElapsed());
  }
  if (control.Count() != kSongs) std::printf("listed %d songs, not %d\n", control.Count(), kSongs);

  // Paints at places through the list, as a guest scrolls.
  TLibrary* library = control.Tree().GetCurrentLibrary();
  std::vector<qint64> paint;
  for (int round = 0; round < kPaintRounds; ++round) {
    library->ScrollPosition = (round * 997 % kSongs) * control.CalculateItemHeight();
    timer.start();
    control.Paint();
    paint.push_back(timer.nsecsElapsed());
  }

  std::printf("%d songs in %d sub-items, %d play counts, list %d x %d with %d rows shown\n", kSongs,
              kSubItems, kPlayCounts, kWidth, kHeight, control.VisibleRowCount);
  const double firstMs = double(setSongs.front()) / 1e6;  // memory taken from the system first
  std::printf("SetSongs of the row, first: %.1f ms\n", firstMs);
  std::printf("SetSongs of the row (median of %d): %.1f ms\n", kSetSongsRounds, medianMs(setSongs));
  std::printf("one paint of the list (median of %d): %.3f ms\n", kPaintRounds, medianMs(paint));
  control.SetSongs(nullptr, 0, false);
  return 0;
}
