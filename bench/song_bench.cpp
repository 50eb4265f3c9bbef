// Memory and creation time of a library of 100,000 songs: heap bytes per song
// (record, shared-pointer block and every text it keeps) and the time to
// create the records from texts already read.

#include <malloc.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <vector>

#include "core/TSong.h"

namespace {

constexpr int kSongs = 100'000;

size_t heapInUse() { return mallinfo2().uordblks; }

// The texts of one library file line.
struct SongTexts {
  QString title, artist, album, fileName, genre, year, track;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QString category = QStringLiteral("Music");  // one shared root name
  const size_t before = heapInUse();

  std::vector<SongTexts> texts;
  texts.reserve(kSongs);
  for (int i = 0; i < kSongs; ++i) {
    texts.push_back(
        {QStringLiteral("Song Title Number %1").arg(i), QStringLiteral("The Artist %1").arg(i / 120),
         QStringLiteral("Album %1 (Remastered)").arg(i / 12),
         QStringLiteral("/home/jukebox/Music/Artist %1/Album %2 (Remastered)/%3 - Song Title Number %4.mp3")
             .arg(i / 120)
             .arg(i / 12)
             .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
             .arg(i),
         QStringLiteral("Rock"), QString::number(1960 + i % 60), QString::number(i % 12 + 1)});
  }

  QElapsedTimer timer;
  timer.start();
  std::vector<TSongPtr> songs;
  songs.reserve(kSongs);
  for (const SongTexts& t : texts) {
    songs.push_back(std::make_shared<TSong>(t.title, t.artist, t.album, t.fileName, t.genre, t.year, t.track,
                                            category, 180, 3));
  }
  const qint64 nanoseconds = timer.nsecsElapsed();
  // What the songs share with the read texts stays; the rest of the texts goes.
  texts.clear();
  texts.shrink_to_fit();
  const size_t after = heapInUse();

  std::printf("songs: %d\n", kSongs);
  std::printf("sizeof(TSong): %zu bytes\n", sizeof(TSong));
  std::printf("heap per song (record, shared block, all its texts): %.0f bytes\n",
              double(after - before) / kSongs);
  std::printf("creation: %.1f ms total, %.0f ns per song\n", nanoseconds / 1e6, double(nanoseconds) / kSongs);

  // Derived paths are made when asked; painting a screenful asks a few dozen.
  timer.restart();
  qsizetype total = 0;
  for (const TSongPtr& song : songs) total += song->GetSongCover().size() + song->GetAlbumThumb().size();
  std::printf("two derived paths: %.0f ns per song (%lld characters)\n",
              double(timer.nsecsElapsed()) / kSongs, static_cast<long long>(total));
  return 0;
}
