// A fling through the library browser at 1920 x 1080 over 100,000 songs: the
// time of one paint tick (the speed's decay, the scroll and the synchronous
// repaint), reported at the median, the 99th percentile and the worst tick.

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/TQuivLibraryControl.h"
#include "core/TLibrary.h"
#include "tests/controls/ListSkinFixture.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSongs = 100000;
constexpr int kSongsPerArtist = 20;
constexpr int kFlings = 40;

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

  TLibrary& library = *browser.Tree().CurrentLibrary;
  std::vector<qint64> ticks;
  for (int fling = 0; fling < kFlings; ++fling) {
    library.ScrollPosition = fling % 2 == 0 ? 0 : 400000;
    browser.SpeedY = fling % 2 == 0 ? -80 : 80;
    while (browser.SpeedY != 0) {
      timer.start();
      browser.PaintTimerFired();
      ticks.push_back(timer.nsecsElapsed());
    }
  }
  std::printf("%d x %d library browser, %zu rows, %zu fling ticks\n", kWidth, kHeight,
              size_t(library.Items.Count()), ticks.size());
  std::printf("tick (decay + paint): median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
              percentileMs(ticks, 0.5), percentileMs(ticks, 0.99), percentileMs(ticks, 1.0));
  return 0;
}
