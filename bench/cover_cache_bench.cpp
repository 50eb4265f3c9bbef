// The cover-preloading walk over a large library: 100,000 songs in 5,000
// album folders, each folder with a 400 x 400 JPEG album thumbnail, rendered
// at 96 px into a cache with the default budget. Reports the time of the walk,
// the cache's peak memory against its budget, and the cost of a cached look-up.
//
// Usage: cover_cache_bench [albums] [songs-per-album]   (default 5000 20)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "controls/CoverCacheLock.h"
#include "controls/TCoverThread.h"
#include "library/TCoverHandler.h"

namespace {
constexpr int kCoverSize = 96;
constexpr int kLookups = 1000000;

QByteArray albumThumbnail() {
  // A gradient, so the JPEG decodes like a real picture rather than a flat one.
  QImage image(TSong::kThumbnailSize, TSong::kThumbnailSize, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(x * 255 / 400, y * 255 / 400, (x ^ y) & 255));
  }
  QByteArray bytes;
  QFile::remove(QDir::temp().filePath("cover_cache_bench.jpg"));
  const QString path = QDir::temp().filePath("cover_cache_bench.jpg");
  image.save(path, "JPG", 85);
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  bytes = file.readAll();
  file.close();
  QFile::remove(path);
  return bytes;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int albums = argc > 1 ? atoi(argv[1]) : 5000;
  const int perAlbum = argc > 2 ? atoi(argv[2]) : 20;

  QTemporaryDir root;
  const QByteArray thumb = albumThumbnail();
  QList<TSongPtr> songs;
  songs.reserve(albums * perAlbum);
  for (int a = 0; a < albums; ++a) {
    const QString folder = root.filePath(QStringLiteral("Artist%1/Album%2").arg(a % 500).arg(a));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/Album%1_thumb.jpg").arg(a));
    file.open(QIODevice::WriteOnly);
    file.write(thumb);
    for (int s = 0; s < perAlbum; ++s) {
      songs << std::make_shared<TSong>(
          QStringLiteral("Song %1").arg(s), QStringLiteral("Artist"), QStringLiteral("Album %1").arg(a),
          folder + QStringLiteral("/%1 - Song.mp3").arg(s, 2, 10, QLatin1Char('0')), QString(), QString(),
          QString(), QStringLiteral("Music"), 0, 0);
    }
  }

  TCoverHandler covers;
  covers.SetEmbeddedCoversShown([] { return false; });
  CoverLoadWork work;
  work.songs = songs;
  work.coverSize = kCoverSize;
  work.covers = &covers;
  TCoverThread thread(work);
  QElapsedTimer timer;
  timer.start();
  thread.start();
  thread.wait();
  const double walkSeconds = timer.nsecsElapsed() / 1e9;

  QRandomGenerator random(24);
  qint64 checksum = 0;
  timer.start();
  for (int i = 0; i < kLookups; ++i) {
    const TSongPtr& song = songs[random.bounded(songs.size())];
    CoverCacheLock lock(covers);
    checksum += covers.GetCover(song, kCoverSize).cacheKey();
  }
  const double lookupNs = double(timer.nsecsElapsed()) / kLookups;
  // A screenful of rows painted again and again: the same few songs, warm in
  // the processor's caches.
  constexpr int kRows = 12;
  timer.start();
  for (int i = 0; i < kLookups; ++i) {
    CoverCacheLock lock(covers);
    checksum += covers.GetCover(songs[i % kRows], kCoverSize).cacheKey();
  }
  const double rowLookupNs = double(timer.nsecsElapsed()) / kLookups;

  std::printf("songs %lld in %d albums, %d px covers\n", static_cast<long long>(songs.size()), albums,
              kCoverSize);
  std::printf("preload walk:        %.2f s (%.1f us per song)\n", walkSeconds,
              walkSeconds * 1e6 / songs.size());
  std::printf("cached covers:       %d\n", covers.CachedCount(kCoverSize));
  std::printf("cache peak memory:   %.1f MiB of a %.0f MiB budget\n", covers.PeakCachedBytes() / 1048576.0,
              covers.BudgetBytes() / 1048576.0);
  std::printf("cached look-up:      %.0f ns (with the lock, random song of the library)\n", lookupNs);
  std::printf("cached look-up:      %.0f ns (with the lock, the %d rows of one screen)\n", rowLookupNs,
              kRows);
  return checksum == 42 ? 1 : 0;
}
