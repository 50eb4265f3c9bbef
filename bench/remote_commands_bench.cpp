// The remote commands over loopback on a large library: 100,000 songs of
// 4,000 artists, one of them with 500 songs. Measured from the request's
// first byte to the reply's ";DONE;": GetArtists (goal <= 250 ms) and
// GetSongs of the 500-song artist (goal <= 50 ms). While GetArtists runs, a
// window repaints as often as it can; the longest pause between two of its
// paints is reported as paint_pause_ms (the command lets events run every
// 20th song). Also a library search matching 10,000 of 100,000 songs filed in
// a real library browser (goal <= 300 ms) and the playing song's cover, a
// 4000 x 4000 JPEG beside it, through the real cover cache (which makes its
// thumbnail at the first request), scaled, encoded and sent (goal <= 200 ms).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "bench/LoopbackSocket.h"
#include "controls/TQuivLibraryControl.h"
#include "core/ProcessValues.h"
#include "library/BrowseTreeTarget.h"
#include "library/TCoverHandler.h"
#include "network/remote/RemoteCommandFrame.h"
#include "network/remote/TRemoteControlled.h"
#include "tests/network/FakeRemoteTargets.h"

namespace {

constexpr int kSongs = 100000;
constexpr int kArtists = 4000;
constexpr int kBigArtistSongs = 500;

class BlockingClient {
 public:
  explicit BlockingClient(quint16 port) { fd_ = ConnectToLoopback(port, nullptr); }
  ~BlockingClient() { ::close(fd_); }

  // Sends the request and reads its whole reply; the reply's size, or -1.
  qsizetype Ask(const QByteArray& request) {
    ::send(fd_, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    QByteArray reply;
    char buffer[65536];
    while (!reply.endsWith(";DONE;")) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return -1;
      reply.append(buffer, n);
    }
    return reply.size();
  }

 private:
  int fd_ = -1;
};

// Records the time of every paint; a timer asks for the next one at once.
class PaintClock : public QWidget {
 public:
  PaintClock() {
    resize(200, 200);
    clock_.start();
    connect(&ticker_, &QTimer::timeout, this, [this] { update(); });
    ticker_.start(0);
  }
  // The longest pause between paints since the last Reset, in ms.
  double LongestPause() const { return longest_ / 1e6; }
  void Reset() {
    longest_ = 0;
    last_ = clock_.nsecsElapsed();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const qint64 now = clock_.nsecsElapsed();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }

 private:
  QElapsedTimer clock_;
  QTimer ticker_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

FakeRemoteTargets& Library() {
  static FakeRemoteTargets* targets = [] {
    auto* made = new FakeRemoteTargets();
    made->checkedRoots = {QStringLiteral("Music")};
    made->library.reserve(kSongs);
    for (int i = 0; i < kSongs; ++i) {
      // Artist 0 has the 500 songs; the rest share the others evenly.
      const int artist = i < kBigArtistSongs ? 0 : 1 + (i % (kArtists - 1));
      const QString name = QStringLiteral("Artist %1").arg(artist, 4, 10, QLatin1Char('0'));
      made->library << std::make_shared<TSong>(
          QStringLiteral("Title %1").arg(kSongs - i), name, QStringLiteral("Album %1").arg(i / 12),
          QStringLiteral("/music/%1/%2.mp3").arg(name).arg(i), QStringLiteral("Pop"), QStringLiteral("2001"),
          QStringLiteral("1"), QStringLiteral("Music"), 200, 3);
    }
    return made;
  }();
  return *targets;
}

// The fake player with the real library browser's search and a cover read from its file each time,
// as the cover cache reads a song's picture.
class BrowserTargets : public FakeRemoteTargets {
 public:
  BrowserTargets() : library_(browser_) {
    library_.AddSubLibrary(QStringLiteral("Music"), -1);
    for (int i = 0; i < kSongs; ++i) {
      const QString artist = QStringLiteral("Artist %1").arg(i / 25);
      const QString album = QStringLiteral("Record %1").arg(i / 10);
      // Every tenth song's title holds the search word.
      const QString title = (i % 10 == 0 ? QStringLiteral("Night %1") : QStringLiteral("Song %1")).arg(i);
      library_.AddSong(
          artist, album,
          std::make_shared<TSong>(title, artist, album,
                                  QStringLiteral("/music/%1/%2/%3.mp3").arg(artist, album).arg(i),
                                  QStringLiteral("Pop"), QStringLiteral("2001"), QStringLiteral("01. "),
                                  QStringLiteral("Music"), 200, i % 6),
          false);
    }
    library_.SortLibrary();
    DATADIR = folder_.path();
    QDir().mkpath(folder_.filePath(QStringLiteral("Zefra/Gold")));
    QImage cover(4000, 4000, QImage::Format_RGB32);
    cover.fill(Qt::darkCyan);
    cover.save(folder_.filePath(QStringLiteral("Zefra/Gold/Gold.jpg")), "JPG", 90);
    current = std::make_shared<TSong>(
        QStringLiteral("Alive"), QStringLiteral("Zefra"), QStringLiteral("Gold"),
        folder_.filePath(QStringLiteral("Zefra/Gold/Alive.mp3")), QStringLiteral("Pop"),
        QStringLiteral("2001"), QStringLiteral("01. "), QStringLiteral("Music"), 200, 3);
  }
  QList<TSongPtr> FindSongsMatching(const QString& text) override {
    QList<TSongPtr> songs;
    browser_.FindSongsMatching(false, text, songs);
    return songs;
  }
  QImage CoverOf(const TSongPtr& song) override {
    covers_.Lock();
    const QImage cover = covers_.GetCoverAsBitmap(song);
    covers_.Unlock();
    return cover;
  }

 private:
  QTemporaryDir folder_;
  TCoverHandler covers_;
  TQuivLibraryControl browser_;
  BrowseTreeTarget library_;
};

BrowserTargets& BrowsedLibrary() {
  static BrowserTargets* targets = new BrowserTargets();
  return *targets;
}

// Runs the request on a client thread while the GUI thread runs its events; the reply's size.
qsizetype Request(BlockingClient& client, const QByteArray& request) {
  std::atomic<bool> done{false};
  qsizetype size = 0;
  std::thread asking([&] {
    size = client.Ask(request);
    done = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
  });
  while (!done.load()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  asking.join();
  return size;
}

void Run(benchmark::State& state, const QByteArray& request, PaintClock* window,
         FakeRemoteTargets& targets = Library()) {
  TRemoteControlled server(QHostAddress(QHostAddress::Any), 0,
                           std::make_shared<RemoteCommandFrame>(&targets));
  BlockingClient client(server.ServerPort());
  Request(client, "GetQueue;DONE;");
  double longest = 0;
  qsizetype size = 0;
  for (auto _ : state) {
    if (window) window->Reset();
    size = Request(client, request);
    if (window) longest = std::max(longest, window->LongestPause());
  }
  if (size <= 0) state.SkipWithError("no reply");
  state.counters["reply_bytes"] = double(size);
  if (window) state.counters["paint_pause_ms"] = longest;
}

void BM_GetArtists(benchmark::State& state) {
  PaintClock window;
  window.show();
  Run(state, "GetArtists;3;DONE;", &window);
}
BENCHMARK(BM_GetArtists)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_GetSongsOfA500SongArtist(benchmark::State& state) {
  Run(state, "GetSongs;Artist 0000;DONE;", nullptr);
}
BENCHMARK(BM_GetSongsOfA500SongArtist)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_SearchMatching10000Of100000(benchmark::State& state) {
  Run(state, "Search;night;DONE;", nullptr, BrowsedLibrary());
}
BENCHMARK(BM_SearchMatching10000Of100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_GetNowPlayingCoverOf4000x4000(benchmark::State& state) {
  Run(state, "GetNowPlayingCover;DONE;", nullptr, BrowsedLibrary());
}
BENCHMARK(BM_GetNowPlayingCoverOf4000x4000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ProgramVersionNumber = 5204;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
