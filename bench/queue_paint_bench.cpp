// One paint of a 480 x 1000 queue holding 50 songs with covers: the now-playing block, the rows
// that fall in the list area, the bottom band and the composed picture. The covers come from the
// cover cache at the row size, filled by the first paint; the paint tick runs every 50 ms.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "library/TCoverHandler.h"
#include "playback/IdleQueueHost.h"
#include "playback/PlayQueue.h"
#include "playback/TMyQueue.h"
#include "tests/controls/ListSkinFixture.h"

namespace {

// The first song plays with 95 seconds left, so the now-playing row is painted.
class NowPlayingHost : public IdleQueueHost {
 public:
  explicit NowPlayingHost(TSongPtr current) : current_(std::move(current)) {}
  TSongPtr CurrentSong() override { return current_; }
  int SecondsLeft() override { return 95; }

 private:
  TSongPtr current_;
};

constexpr int kWidth = 480;
constexpr int kHeight = 1000;
constexpr int kSongs = 50;
constexpr int kRounds = 200;

double medianMs(std::vector<qint64>& nanoseconds) {
  std::sort(nanoseconds.begin(), nanoseconds.end());
  return double(nanoseconds[nanoseconds.size() / 2]) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  QTemporaryDir folder;
  qputenv("QORVANE_DATA_DIR", folder.path().toUtf8());

  // Ten albums, each with its folder picture.
  QList<TSongPtr> songs;
  for (int album = 0; album < 10; ++album) {
    const QString name = QStringLiteral("album%1").arg(album);
    QDir(folder.path()).mkpath(name);
    const QString dir = folder.filePath(name);
    skin::solid(500, 500, QColor(20 * album, 100, 200))
        .save(dir + QLatin1Char('/') + name + QStringLiteral(".jpg"));
    for (int i = 0; i < kSongs / 10; ++i) {
      songs << std::make_shared<TSong>(QStringLiteral("Song %1").arg(i), QStringLiteral("Artist"), name,
                                       dir + QStringLiteral("/%1.mp3").arg(i), QStringLiteral("Rock"),
                                       QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("Pop"),
                                       200, 3);
    }
  }

  QWidget window;
  window.resize(kWidth, kHeight);
  // Declared before the queue, which asks it until it is gone.
  NowPlayingHost host(songs.first());
  // The queue shown, and the player it plays into.
  PlayQueue model;
  model.SetHost(host);
  TMyQueue queue(&window);
  queue.TickByHand();
  queue.setGeometry(0, 0, kWidth, kHeight);
  TCoverHandler covers;
  covers.SetEmbeddedCoversShown([] { return false; });
  queue.CoverHandler = &covers;
  skin::apply(queue);
  queue.SetPictureFavorite(skin::solid(24, 24, Qt::yellow));
  queue.SetBackgroundImage(skin::solid(1920, 1080, skin::kBackground));
  queue.SetQueue(&model);
  window.show();
  QApplication::processEvents();
  queue.PaintWindow();
  model.LockSongs();
  for (const TSongPtr& song : songs) model.AddSongToQueue(song, false, true);
  model.UnlockSongs();
  queue.AlwaysScroll = true;
  queue.SetAnimate(true);
  queue.PaintTimerFired();
  // Rows from the top of the list area down; the first paint fills the cover cache.
  queue.ListTop = queue.ListArea().top();
  queue.Paint();

  std::vector<qint64> paint;
  QElapsedTimer timer;
  for (int round = 0; round < kRounds; ++round) {
    queue.StepListPosition();
    timer.start();
    queue.Paint();
    paint.push_back(timer.nsecsElapsed());
  }
  std::printf("%d x %d queue, %d songs with covers (%d cached), median of %d paints\n", kWidth, kHeight,
              kSongs, covers.CachedCount(queue.GetItemCoverHeight()), kRounds);
  std::printf("one Paint: %.3f ms\n", medianMs(paint));
  return 0;
}
