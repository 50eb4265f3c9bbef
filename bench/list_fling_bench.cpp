// A fling through the library browser at 1920 x 1080 over 100,000 songs: the
// time of one paint tick (the speed's decay, the scroll and the synchronous
// repaint), reported at the median, the 99th percentile and the worst tick.
// The same fling through a list that lays every shown row from the cached row
// bitmap gives the cost of the rows on top.

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/TLibrary.h"
#include "controls/TQuivLibraryControl.h"
#include "tests/controls/ListSkinFixture.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSongs = 100000;
constexpr int kSongsPerArtist = 20;
constexpr int kFlings = 40;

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

  QWidget window;
  window.resize(kWidth, kHeight);
  window.show();
  TQuivLibraryControl browser(&window);
  browser.PaintTimer().stop();  // the benchmark fires the ticks
  browser.setGeometry(0, 0, kWidth, kHeight);
  skin::apply(browser);
  browser.SetAnimate(true);

  QElapsedTimer timer;
  timer.start();
  browser.BeginUpdate();
  for (int i = 0; i < kSongs; ++i) {
    const int artist = i / kSongsPerArtist;
    const QString path = QStringLiteral("/music/%1/%2.mp3").arg(artist).arg(i);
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
  std::printf("filed %d songs in %.0f ms\n", kSongs, double(timer.elapsed()));

  const auto report = [](const char* what, const std::vector<qint64>& ticks) {
    std::printf(
        "%s, %zu fling ticks (decay + paint): median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n", what,
        ticks.size(), percentileMs(ticks, 0.5), percentileMs(ticks, 0.99), percentileMs(ticks, 1.0));
  };
  const int rows = browser.Tree().GetCurrentLibrary()->Items.Count();
  std::printf("%d x %d, %d rows\n", kWidth, kHeight, rows);
  report("library browser", fling(browser, rows));

  SkinnedListControl list(&window);
  list.PaintTimer().stop();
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
