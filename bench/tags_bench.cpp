// Cost of making songs from files: CreateSongFromFile over 2,000 generated and
// tagged files (MP3, FLAC and Ogg Vorbis in equal parts), next to a bare loop
// of TagLib's C binding reading the same fields from the same files, which is
// the floor any tag reader here can reach. Files are read from the page cache
// (each pass runs after a warm-up pass), so the figures are TagLib and our own
// work, not the disk.
//
// Run: build/bench/tags_bench [files]

#include <tag_c.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>

#include "library/SongFromFile.h"
#include "platform/tags/TagFile.h"
#include "tests/support/AudioFixtures.h"

namespace {

constexpr int kPasses = 3;

QStringList MakeLibrary(const QString& root, int count) {
  const char* extensions[] = {".mp3", ".flac", ".ogg"};
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    const QString folder = root + QStringLiteral("/Artist %1/Album %2").arg(i / 100).arg(i / 10);
    QDir().mkpath(folder);
    const QString path =
        folder + QStringLiteral("/%1 Song").arg(i % 10 + 1) + QLatin1String(extensions[i % 3]);
    fixtures::writeAudioFile(path, 2 + i % 5);
    TagFile tags(path);
    tags.setTitle(QStringLiteral("Song number %1").arg(i));
    tags.setArtist(QStringLiteral("Artist %1").arg(i / 100));
    tags.setAlbum(QStringLiteral("Album %1").arg(i / 10));
    tags.setGenre(QStringLiteral("Rock"));
    tags.setYear(1990 + i % 30);
    tags.setTrack(unsigned(i % 10 + 1));
    tags.save();
    paths << path;
  }
  return paths;
}

// The floor: the same fields read with nothing around them.
qint64 BareTagLibPass(const QList<QByteArray>& paths) {
  qint64 checksum = 0;
  for (const QByteArray& path : paths) {
    TagLib_File* file = taglib_file_new(path.constData());
    if (!file) continue;
    if (taglib_file_is_valid(file)) {
      TagLib_Tag* tag = taglib_file_tag(file);
      checksum += qstrlen(taglib_tag_title(tag)) + qstrlen(taglib_tag_artist(tag)) +
                  qstrlen(taglib_tag_album(tag)) + qstrlen(taglib_tag_genre(tag)) + taglib_tag_year(tag) +
                  taglib_tag_track(tag);
      checksum += taglib_audioproperties_length(taglib_file_audioproperties(file));
    }
    taglib_tag_free_strings();
    taglib_file_free(file);
  }
  return checksum;
}

qint64 CreateSongPass(const QStringList& paths, const QString& root, const SongFileContext& context) {
  qint64 checksum = 0;
  for (const QString& path : paths) {
    const TSongPtr song = CreateSongFromFile(path, root, QStringLiteral("Rock"), context);
    if (song) checksum += song->GetTitle().size() + song->GetDuration();
  }
  return checksum;
}

template <typename Pass>
double BestFilesPerSecond(int files, Pass pass) {
  pass();  // warm-up: page cache and first-use set-up
  qint64 best = std::numeric_limits<qint64>::max();
  for (int i = 0; i < kPasses; ++i) {
    QElapsedTimer timer;
    timer.start();
    pass();
    best = std::min(best, timer.nsecsElapsed());
  }
  return files / (double(best) / 1e9);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
  QTemporaryDir dir;
  const QString root = dir.path() + QStringLiteral("/music");
  std::printf("Generating %d tagged files...\n", count);
  const QStringList paths = MakeLibrary(root, count);
  QList<QByteArray> encoded;
  for (const QString& path : paths) encoded << QFile::encodeName(path);

  taglib_set_strings_unicode(true);
  const double floor = BestFilesPerSecond(count, [&] { return BareTagLibPass(encoded); });

  SongFileContext context;
  context.rootPaths = {root};
  context.rootNames = {QStringLiteral("Rock")};
  const double ours = BestFilesPerSecond(count, [&] { return CreateSongPass(paths, root, context); });

  std::printf("bare TagLib C binding : %10.0f files/s\n", floor);
  std::printf("CreateSongFromFile    : %10.0f files/s (%.0f%% of the floor)\n", ours, 100.0 * ours / floor);
  return 0;
}
