// The first showing of one folder of untagged songs with no cover beside them
// (every picture name is looked for and missed) and a pipe named "Folder.jpg":
// the covers of the first screen, cold, then the cover thread's walk over the
// whole folder, and how many times the folder was listed.
//
// Usage: cover_search_bench [songs]   (default 5000)

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "controls/CoverCacheLock.h"
#include "controls/TCoverThread.h"
#include "core/CompanionFolderCache.h"
#include "library/TCoverHandler.h"

namespace {
constexpr int kCoverSize = 96;
constexpr int kScreenRows = 12;
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int songCount = argc > 1 ? atoi(argv[1]) : 5000;

  QTemporaryDir root;
  const QString folder = root.filePath(QStringLiteral("Various/Untagged"));
  QDir().mkpath(folder);
  mkfifo(QFile::encodeName(folder + QStringLiteral("/Folder.jpg")).constData(), 0644);
  QList<TSongPtr> songs;
  songs.reserve(songCount);
  for (int i = 0; i < songCount; ++i) {
    const QString path = folder + QStringLiteral("/Track %1.mp3").arg(i, 5, 10, QLatin1Char('0'));
    QFile(path).open(QIODevice::WriteOnly);
    songs << std::make_shared<TSong>(QStringLiteral("Track %1").arg(i), QString(), QString(), path, QString(),
                                     QString(), QString(), QStringLiteral("Music"), 0, 0);
  }

  TCoverHandler covers;
  covers.SetEmbeddedCoversShown([] { return false; });
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kScreenRows && i < songs.size(); ++i) {
    CoverCacheLock lock(covers);
    covers.GetCover(songs[i], kCoverSize);
  }
  const double screenMs = timer.nsecsElapsed() / 1e6;

  CoverLoadWork work;
  work.songs = songs;
  work.coverSize = kCoverSize;
  work.covers = &covers;
  TCoverThread thread(work);
  timer.start();
  thread.start();
  thread.wait();
  const double walkMs = timer.nsecsElapsed() / 1e6;

  std::printf("songs %d in one folder, no cover, a pipe named Folder.jpg, %d px covers\n", songCount,
              kCoverSize);
  std::printf("first screen (%d rows, cold): %.1f ms\n", kScreenRows, screenMs);
  std::printf("cover walk over the folder:   %.1f ms (%.1f us per song)\n", walkMs,
              walkMs * 1000 / std::max(1, songCount));
  std::printf("folder listings:              %d\n", CompanionFolderCache::ListingsMade());
  return 0;
}
