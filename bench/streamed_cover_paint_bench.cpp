// Painting a queue of 30 streamed songs while every cover fetch of the
// streaming service hangs, against the same queue of 30 local songs with
// folder pictures, in the same run. The cover cache asks the streaming thread
// under its lock; the thread answers from its store at once and fetches on its
// own, so no frame waits for the service. Reports the median and the slowest
// frame of each, the first paint (which renders every cover) included.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/ProcessValues.h"
#include "library/TCoverHandler.h"
#include "playback/IdleQueueHost.h"
#include "playback/PlayQueue.h"
#include "playback/TMyQueue.h"
#include "streaming/thread/TSpotifyThread.h"
#include "tests/controls/ListSkinFixture.h"
#include "tests/support/streaming/SimStreamingService.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 1000;
constexpr int kSongs = 30;
// The first paint is one frame of the 200, so it can set the slowest figure but hardly moves the
// median.
constexpr int kRounds = 200;

// Gives the queue a fixed current song and a constant 95 seconds left, so both lists are painted
// in the same playback state and no real player takes part.
class FirstSongHost : public IdleQueueHost {
 public:
  explicit FirstSongHost(TSongPtr current) : current_(std::move(current)) {}
  TSongPtr CurrentSong() override { return current_; }
  int SecondsLeft() override { return 95; }

 private:
  TSongPtr current_;
};

struct Frames {
  double medianMs = 0;
  double slowestMs = 0;
};

// Runs the same steps for either list, so the two results differ only by the songs and their cover
// handler. The list must not be empty, as its first song becomes the current one.
Frames paintFrames(const QList<TSongPtr>& songs, TCoverHandler& covers) {
  QWidget window;
  window.resize(kWidth, kHeight);
  FirstSongHost host(songs.first());
  // The queue shown, and the player it plays into.
  PlayQueue model;
  model.SetHost(host);
  // Declared after the window, the model and the host, so it is destroyed before them: Qt never
  // deletes this stack object as a child, and the model pointer stays valid throughout.
  TMyQueue queue(&window);
  queue.TickByHand();
  queue.setGeometry(0, 0, kWidth, kHeight);
  queue.CoverHandler = &covers;
  skin::apply(queue);
  queue.SetPictureFavorite(skin::solid(24, 24, Qt::yellow));
  queue.SetBackgroundImage(skin::solid(1920, 1080, skin::kBackground));
  queue.SetQueue(&model);
  window.show();
  QApplication::processEvents();
  // Painted once while still empty, so setup that needs no song falls outside the timed rounds,
  // while the covers are still left for the first timed paint.
  queue.PaintWindow();
  model.LockSongs();
  for (const TSongPtr& song : songs) model.AddSongToQueue(song, false, true);
  model.UnlockSongs();
  queue.AlwaysScroll = true;
  queue.SetAnimate(true);
  queue.PaintTimerFired();
  queue.ListTop = queue.ListArea().top();
  std::vector<qint64> frames;
  QElapsedTimer timer;
  for (int round = 0; round < kRounds; ++round) {
    // Round 0 paints the list at its top; later rounds move it first, before the clock starts, so
    // Paint alone is timed.
    if (round > 0) queue.StepListPosition();
    timer.start();
    queue.Paint();
    frames.push_back(timer.nsecsElapsed());
  }
  model.LockSongs();
  model.ClearQueue();
  model.UnlockSongs();
  std::sort(frames.begin(), frames.end());
  // Nanoseconds become milliseconds; of the 200 sorted frames, index 100 is the median.
  return {double(frames[frames.size() / 2]) / 1e6, double(frames.back()) / 1e6};
}

}  // namespace

int main(int argc, char** argv) {
  // Has to be set before QApplication is made, which picks its platform then. A platform given
  // from outside is kept.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  QTemporaryDir folder;
  DATADIR = folder.path();

  QList<TSongPtr> local;
  SimCatalogue catalogue;
  catalogue.users = {{"guest", "secret"}};
  QList<TSongPtr> streamed;
  for (int i = 0; i < kSongs; ++i) {
    const QString name = QStringLiteral("album%1").arg(i);
    QDir(folder.path()).mkpath(name);
    const QString dir = folder.filePath(name);
    // The picture carries its folder's name, as in album3/album3.jpg. The red value reaches 8 * 29
    // = 232, so it stays within 255 and every cover has its own colour.
    skin::solid(500, 500, QColor(8 * i, 100, 200)).save(dir + QLatin1Char('/') + name + QStringLiteral(".jpg"));
    // Only the path is made up here; no MP3 is written, as the songs are painted and not played.
    local << std::make_shared<TSong>(QStringLiteral("Song %1").arg(i), QStringLiteral("Artist"), name,
                                     dir + QStringLiteral("/%1.mp3").arg(i), QStringLiteral("Rock"),
                                     QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("Pop"), 200, 3);
    SimTrackEntry track;
    track.id = "s" + QByteArray::number(i);
    track.title = "Streamed " + QByteArray::number(i);
    track.artist = "Artist";
    track.album = "Album " + QByteArray::number(i);
    track.durationMs = 200000;
    // A PNG signature followed by the track's id: different bytes for each track, but no picture
    // that could be decoded.
    track.cover = QByteArray("\x89PNG\r\n\x1a\n", 8) + track.id;
    catalogue.tracks.push_back(track);
    // The link in the path field ties the song to its catalogue track through the same id.
    streamed << std::make_shared<TSong>(QString::fromUtf8(track.title), QStringLiteral("Artist"),
                                        QString::fromUtf8(track.album),
                                        QString::fromUtf8(SimStreamingService::LinkText(track.id)), QString(),
                                        QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("Spotify"), 200, 3);
  }

  SimStreamingService service(catalogue);
  TSpotifyThread thread(service, SpotifyWaits{});
  thread.Login(QStringLiteral("guest"), QStringLiteral("secret"));
  QElapsedTimer wait;
  wait.start();
  // The login finishes in the background, so events are processed while waiting, for 10 s at most.
  while (!thread.IsLoggedIn() && wait.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  if (!thread.IsLoggedIn()) {
    std::printf("the simulated service did not log in\n");
    return 1;
  }
  // Every fetch waits for a picture that never comes.
  service.HoldImageLoads();

  // Each list gets its own handler, so neither run finds covers cached by the other. Both turn
  // embedded covers off alike.
  TCoverHandler localCovers;
  localCovers.SetEmbeddedCoversShown([] { return false; });
  TCoverHandler streamedCovers;
  streamedCovers.SetEmbeddedCoversShown([] { return false; });
  streamedCovers.SetStreamingCoverSource(&thread);

  const Frames localFrames = paintFrames(local, localCovers);
  const Frames streamedFrames = paintFrames(streamed, streamedCovers);
  std::printf("%d x %d queue, %d songs, %d paints each, the first (every cover rendered) included\n", kWidth,
              kHeight, kSongs, kRounds);
  std::printf("local covers:               median %.3f ms, slowest %.3f ms\n", localFrames.medianMs,
              localFrames.slowestMs);
  std::printf("streamed, every fetch hangs: median %.3f ms, slowest %.3f ms\n", streamedFrames.medianMs,
              streamedFrames.slowestMs);
  // A ratio near 1 means the hanging fetches cost the slowest frame nothing extra. The waiting
  // count is read before the thread is ended.
  std::printf("slowest streamed / slowest local: %.2f (fetches waiting: %d)\n",
              streamedFrames.slowestMs / localFrames.slowestMs, thread.Covers().WaitingCount());
  // The handler lets go of the thread before it ends, so it cannot ask a stopped thread for a
  // cover.
  streamedCovers.SetStreamingCoverSource(nullptr);
  thread.EndAndWait();
  return 0;
}
