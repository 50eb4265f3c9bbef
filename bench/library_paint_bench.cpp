// The library browser painting a 100,000-song library of 8,000 album rows at
// 1080 pixels height: one paint with covers (all cached beforehand by the
// cover-preloading walk, as in the running program) and one with covers off.
// Each album folder holds a small JPEG thumbnail.
//
// Usage: library_paint_bench [albums] [songs]   (default 8000 100000)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/TCoverThread.h"
#include "controls/TLibrary.h"
#include "controls/TQuivLibraryControl.h"
#include "library/TCoverHandler.h"
#include "tests/controls/ListSkinFixture.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1080;
constexpr int kPaintRounds = 300;

// Sorts the caller's vector in place and needs at least one sample. For an even count it takes the
// upper of the two middle values: of 300 samples, index 150.
double medianMs(std::vector<qint64>& nanoseconds) {
  std::sort(nanoseconds.begin(), nanoseconds.end());
  return double(nanoseconds[nanoseconds.size() / 2]) / 1e6;
}

// The JPEG goes through a temporary folder that is deleted on return, so the bytes are read back
// into memory before that.
QByteArray thumbnail() {
  QImage image(120, 120, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    // At 120 pixels a side the red and green ramps end at 238 and x ^ y stays below 128, so no
    // channel wraps round.
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 2, y * 2, (x ^ y) & 255));
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("thumb.jpg"));
  image.save(path, "JPG", 85);
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// Paints at places through the library, as a guest scrolls.
double paintMs(TQuivLibraryControl& control) {
  TLibrary* library = control.Tree().GetCurrentLibrary();
  const int rows = library->Items.Count();
  std::vector<qint64> paint;
  QElapsedTimer timer;
  for (int round = 0; round < kPaintRounds; ++round) {
    // Steps of 997 rows spread the paints: with 8,000 rows, rounds 0, 1 and 9 start at rows 0, 997
    // and 973, and no row comes twice in 300 rounds. The extra 0 to 36 pixels vary how the top row
    // is cut. The library must have rows, as the remainder divides by their count.
    library->ScrollPosition = (round * 997 % rows) * control.RowHeight() + round % 37;
    timer.start();
    control.Paint();
    paint.push_back(timer.nsecsElapsed());
  }
  return medianMs(paint);
}

}  // namespace

int main(int argc, char** argv) {
  // Keeps a platform the caller has chosen. It has to be set before the QApplication is made,
  // which reads it.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  const int albums = argc > 1 ? atoi(argv[1]) : 8000;
  const int songs = argc > 2 ? atoi(argv[2]) : 100000;

  QTemporaryDir root;
  const QByteArray thumb = thumbnail();
  QWidget window;
  window.resize(kWidth, kHeight);
  // Declared after its parent window, so it is destroyed first and the window does not try to
  // delete it.
  TQuivLibraryControl control(&window);
  control.setGeometry(0, 0, kWidth, kHeight);
  skin::apply(control);
  control.SetBackgroundImage(skin::solid(1920, 1080, skin::kBackground));
  const TFontSpec font{QStringLiteral("DejaVu Sans"), -21, fsBold, 0x00FFFFFF};
  for (int i = 0; i < kListFontCount; ++i) control.SetListFont(TListFont(i), font);
  control.SetShowSubItems(false);
  control.SetShowCovers(true);
  TCoverHandler covers;
  covers.SetEmbeddedCoversShown([] { return false; });
  control.CoverHandler = &covers;

  TBrowseTree& tree = control.Tree();
  tree.AddSubLibrary(QStringLiteral("All"), -1);
  QStringList folders;
  for (int a = 0; a < albums; ++a) {
    const QString folder = root.filePath(QStringLiteral("Artist%1/Album%2").arg(a % 500).arg(a));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/Album%1_thumb.jpg").arg(a));
    file.open(QIODevice::WriteOnly);
    file.write(thumb);
    folders << folder;
  }
  for (int i = 0; i < songs; ++i) {
    // Songs are dealt round the albums: by default song 8000 returns to album 0, so an album gets
    // 12 or 13 songs and an artist 16 albums.
    const int a = i % albums;
    const QString album = QStringLiteral("Album %1").arg(a);
    const QString artist = QStringLiteral("Artist %1").arg(a % 500);
    tree.AddSong(album, artist,
                 std::make_shared<TSong>(QStringLiteral("Song %1").arg(i), artist, album,
                                         folders[a] + QStringLiteral("/%1 - Song.mp3").arg(i), QString(),
                                         QString(), QString(), QStringLiteral("Music"), 0, 0));
  }
  tree.SortLibrary();
  // The index is looked up by the name given to each song, after the songs are filed.
  tree.SetSubLibrary(tree.GetLibraries().IndexOf(QStringLiteral("Music")));
  control.ListChanged();
  window.show();
  control.grab();  // the first paint makes the drawing resources

  // The preloading walk caches every cover first, as the running program does.
  CoverLoadWork work;
  work.songs = tree.GetAllSongs();
  work.coverSize = control.GetCoverSize();
  work.covers = &covers;
  TCoverThread walk(work);
  walk.start();
  // Painting waits for the walk to end, so its loading does not run into the timed paints.
  walk.wait();

  const double withCovers = paintMs(control);
  // Read before covers are switched off, since the later paints have their own count.
  const int rowsWithCovers = control.VisibleRowCount;
  control.SetShowCovers(false);
  // One untimed paint takes the cost of the switch out of the measured rounds.
  control.grab();
  const double withoutCovers = paintMs(control);

  const int coverSize = control.ItemWithCoverHeight - 4;
  std::printf("%d songs in %d rows, browser %d x %d, %d covers cached at %d px (the cache's budget)\n",
              int(tree.GetAllSongs().size()), tree.GetCurrentLibrary()->Items.Count(), kWidth, kHeight,
              covers.CachedCount(coverSize), coverSize);
  std::printf("rows shown: %d with covers, %d without\n", rowsWithCovers, control.VisibleRowCount);
  std::printf("one paint with covers (median of %d):    %.3f ms\n", kPaintRounds, withCovers);
  std::printf("one paint without covers (median of %d): %.3f ms\n", kPaintRounds, withoutCovers);
  return 0;
}
