// A fling through the library browser at 1920 x 1080 over 100,000 songs
// ("list_fling_bench --songs N" for another count): the time of one paint tick
// (the speed's decay, the scroll and the synchronous repaint), reported at the
// median, the 99th percentile and the worst tick, first without covers and then
// with every row's album cover drawn from the cover cache (the songs lie in 64
// album folders, each with its own folder picture; one fling fills the cache
// before the timed ones). The same fling through a list that lays every shown
// row from the cached row bitmap gives the cost of the rows on top.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/TLibrary.h"
#include "controls/TQuivLibraryControl.h"
#include "core/ProcessValues.h"
#include "library/TCoverHandler.h"
#include "tests/controls/ListSkinFixture.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kDefaultSongs = 100000;
constexpr int kSongsPerArtist = 20;
constexpr int kFlings = 40;
constexpr int kAlbumFolders = 64;

// kAlbumFolders folders below root, each with a folder picture of its own colour.
QStringList makeAlbumFolders(const QString& root) {
  QStringList folders;
  for (int i = 0; i < kAlbumFolders; ++i) {
    const QString folder = root + QStringLiteral("/album%1").arg(i);
    QDir().mkpath(folder);
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(i * 360 / kAlbumFolders, 200, 220));
    picture.save(folder + QStringLiteral("/Folder.jpg"));
    folders.append(folder);
  }
  return folders;
}

// Flings down and up again and again, timing every tick.
std::vector<qint64> fling(TQuivListControl& list, int rows) {
  TLibrary& library = *list.Tree().GetCurrentLibrary();
  std::vector<qint64> ticks;
  QElapsedTimer timer;
  for (int round = 0; round < kFlings; ++round) {
    library.ScrollPosition = round % 2 == 0 ? 0 : (rows - 1) * list.RowHeight();
    list.SpeedY = round % 2 == 0 ? -80 : 80;
    while (list.SpeedY != 0) {
      timer.start();
      list.PaintTimerFired();
      ticks.push_back(timer.nsecsElapsed());
    }
  }
  return ticks;
}

double percentileMs(std::vector<qint64> nanoseconds, double fraction) {
  std::sort(nanoseconds.begin(), nanoseconds.end());
  const size_t index = std::min(nanoseconds.size() - 1, size_t(fraction * double(nanoseconds.size())));
  return double(nanoseconds[index]) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  int songs = kDefaultSongs;
  const QStringList arguments = application.arguments();
  const qsizetype songsAt = arguments.indexOf(QStringLiteral("--songs"));
  if (songsAt > 0 && songsAt + 1 < arguments.size()) songs = std::max(1, arguments.at(songsAt + 1).toInt());

  QTemporaryDir music;
  QTemporaryDir programFolder;  // where the cover cache looks for its fallback picture
  APPDIR = programFolder.path() + u'/';
  const QStringList albumFolders = makeAlbumFolders(music.path());

  TCoverHandler covers;  // outlives the browser, whose cover thread may still walk
  QWidget window;
  window.resize(kWidth, kHeight);
  window.show();
  TQuivLibraryControl browser(&window);
  browser.TickByHand();  // the benchmark fires the ticks
  browser.setGeometry(0, 0, kWidth, kHeight);
  skin::apply(browser);
  browser.SetAnimate(true);

  QElapsedTimer timer;
  timer.start();
  browser.BeginUpdate();
  for (int i = 0; i < songs; ++i) {
    const int artist = i / kSongsPerArtist;
    const QString path =
        albumFolders.at((artist * 2 + i % 2) % kAlbumFolders) + QStringLiteral("/%1.mp3").arg(i);
    browser.Tree().AddSong(
        QStringLiteral("Artist %1").arg(artist, 5, 10, QLatin1Char('0')),
        QStringLiteral("Album %1").arg(i % 2),
        std::make_shared<TSong>(QStringLiteral("Song %1").arg(i), QString(), QString(), path, QString(),
                                QString(), QString(), QStringLiteral("Rock"), 0, 0));
  }
  browser.EndUpdate();
  browser.Tree().SetSubLibrary(1);
  browser.SetBackgroundImage(skin::solid(kWidth, kHeight, skin::kBackground));
  browser.grab();  // the first paint makes the drawing resources and the cached bitmaps
  std::printf("filed %d songs in %.0f ms\n", songs, double(timer.elapsed()));

  const auto report = [](const char* what, const std::vector<qint64>& ticks) {
    std::printf(
        "%s, %zu fling ticks (decay + paint): median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n", what,
        ticks.size(), percentileMs(ticks, 0.5), percentileMs(ticks, 0.99), percentileMs(ticks, 1.0));
  };
  const int rows = browser.Tree().GetCurrentLibrary()->Items.Count();
  std::printf("%d x %d, %d rows\n", kWidth, kHeight, rows);
  report("library browser", fling(browser, rows));

  browser.CoverHandler = &covers;
  fling(browser, rows);  // fills the cover cache
  browser.StopAndWaitForCoverThread();
  if (qEnvironmentVariableIsSet("FLING_SNAPSHOT"))
    browser.grab().save(qEnvironmentVariable("FLING_SNAPSHOT"));
  report("library browser, covers cached", fling(browser, rows));

  // A letter tapped on the jump bar, to the repainted list; every other tap
  // closes the letter again and is not counted.
  const TQuivLibraryControl::AZBarLayout bar = browser.LetterBarLayout();
  int letter = 0;
  while (letter < browser.LetterBar().Count() && !browser.LetterBar().CellBright(letter)) ++letter;
  std::vector<qint64> jumps;
  QElapsedTimer step;
  for (int round = 0; round < 10 && bar.cell > 0; ++round) {
    step.start();
    browser.AZBarHover(bar.x + 1, int(bar.y0 + (letter + 0.5) * bar.cell));
    browser.AZBarTap();
    browser.repaint();
    if (round % 2 == 0) jumps.push_back(step.nsecsElapsed());
    browser.AZBarRelease(true);
  }
  if (!jumps.empty()) {
    std::printf("letter jump to the repainted list, %zu jumps: median %.3f ms, worst %.3f ms\n", jumps.size(),
                percentileMs(jumps, 0.5), percentileMs(jumps, 1.0));
  }
  // Between "All" and the one sub-library, to the repainted list.
  step.start();
  browser.Tree().ShowSubLibrary(1, true);
  std::printf("sub-library shown in \"All\": %.0f ms\n", double(step.nsecsElapsed()) / 1e6);
  std::vector<qint64> switches;
  for (int round = 0; round < 6; ++round) {
    step.start();
    browser.Tree().SetSubLibrary(round % 2 == 0 ? 0 : 1);
    browser.repaint();
    switches.push_back(step.nsecsElapsed());
  }
  std::printf("sub-library switch to the repainted list, %zu switches: median %.3f ms, worst %.3f ms\n",
              switches.size(), percentileMs(switches, 0.5), percentileMs(switches, 1.0));

  SkinnedListControl list(&window);
  list.TickByHand();
  list.setGeometry(0, 0, kWidth, kHeight);
  skin::apply(list);
  list.SetAnimate(true);
  list.moreBelow = true;
  for (int i = 0; i < rows; ++i) {
    list.Tree().AddSong(QStringLiteral("Row %1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("s"),
                        std::make_shared<TSong>(QStringLiteral("Song"), QString(), QString(),
                                                QStringLiteral("/r/%1.mp3").arg(i), QString(), QString(),
                                                QString(), QStringLiteral("Rock"), 0, 0));
  }
  list.Tree().SetSubLibrary(1);
  list.SetBackgroundImage(skin::solid(kWidth, kHeight, skin::kBackground));
  list.grab();
  report("list painting its rows", fling(list, rows));
  return 0;
}
