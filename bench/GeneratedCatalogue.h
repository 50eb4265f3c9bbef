#pragma once
// A venue's catalogue as the benchmarks that start the real player write it: a
// Library.db of any number of songs and a settings file naming its one root, in
// one of three shapes (CatalogueShape). The numbers in the names are padded.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstring>

enum class CatalogueShape {
  // A large collection: per 1,000,000 songs 40,000 artists and 90,000 albums of
  // about ten songs, paths of about 60 characters, in folder order as the player
  // writes them back at its exit (a round trip gives the same bytes).
  kAlbumsOfTen,
  // The hard case for filing: albums of about two songs (53 an artist, one artist
  // per 100 songs), every line of another album than the one before.
  kTwoSongAlbums,
  // Per 1,000,000 songs 360,000 folders of two to three songs by 40,000 artists,
  // each folder its own album, in folder order.
  kManyFolders,
};

// "albums", "two-song-albums" or "many-folders"; false for another name.
inline bool ParseCatalogueShape(const QString& name, CatalogueShape* shape) {
  if (name == QLatin1String("albums"))
    *shape = CatalogueShape::kAlbumsOfTen;
  else if (name == QLatin1String("two-song-albums"))
    *shape = CatalogueShape::kTwoSongAlbums;
  else if (name == QLatin1String("many-folders"))
    *shape = CatalogueShape::kManyFolders;
  else
    return false;
  return true;
}

inline const char* CatalogueShapeName(CatalogueShape shape) {
  switch (shape) {
    case CatalogueShape::kAlbumsOfTen:
      return "albums";
    case CatalogueShape::kTwoSongAlbums:
      return "two-song-albums";
    case CatalogueShape::kManyFolders:
      return "many-folders";
  }
  return "";
}

// Whether the player writes this shape's file back byte for byte as generated.
inline bool CatalogueRoundTrips(CatalogueShape shape) { return shape != CatalogueShape::kTwoSongAlbums; }

inline bool WriteGeneratedCatalogue(const QString& dataFolder, qint64 songs,
                                    CatalogueShape shape = CatalogueShape::kAlbumsOfTen) {
  const QString music = dataFolder + QStringLiteral("/music");
  QDir().mkpath(music);
  songs = std::max<qint64>(1, songs);
  // Artists and albums (folders) of each shape; for two-song albums the artist
  // count is odd and not a multiple of 53, so song i's pair (i % artists, i % 53)
  // names about two songs each.
  qint64 artists = std::max<qint64>(1, songs / 25);
  qint64 albums = std::max<qint64>(1, songs * 9 / 100);
  if (shape == CatalogueShape::kManyFolders) albums = std::max<qint64>(1, songs * 36 / 100);
  if (shape == CatalogueShape::kTwoSongAlbums) {
    artists = std::max<qint64>(1, songs / 100) | 1;
    if (artists % 53 == 0) artists += 2;
  }
  QFile library(dataFolder + QStringLiteral("/Library.db"));
  if (!library.open(QIODevice::WriteOnly)) return false;
  const QByteArray root = music.toUtf8();
  QByteArray lines;
  lines.reserve(1 << 22);
  const char* genres[] = {"Pop", "Rock", "Jazz", "Dance", "Soul", "Folk"};
  for (qint64 i = 0; i < songs; ++i) {
    qint64 album = 0, artist = 0, track = 0;
    if (shape == CatalogueShape::kTwoSongAlbums) {
      artist = i % artists;
      album = artist * 53 + i % 53;
      track = i / (artists * 53) + 1;
    } else {
      album = i * albums / songs;
      artist = album * artists / albums;
      track = i - (album * songs + albums - 1) / albums + 1;
    }
    const QByteArray title = "Song title " + QByteArray::number(i);
    const QByteArray artistName = "Artist " + QByteArray::number(artist).rightJustified(5, '0');
    const QByteArray albumName = "Album " + QByteArray::number(album).rightJustified(
                                                shape == CatalogueShape::kAlbumsOfTen ? 5 : 6, '0');
    const QByteArray trackText = QByteArray::number(track).rightJustified(2, '0');
    lines += title + "}|{" + artistName + "}|{" + albumName + "}|{" + root + '/' + artistName + '/' +
             albumName + '/' + trackText + ' ' + title + ".mp3}|{" + genres[artist % 6] + "}|{" +
             QByteArray::number(1960 + artist % 60) + "}|{" + QByteArray::number(track) + "}|{" +
             QByteArray::number(i % 6) + "}|{" + QByteArray::number(120 + i % 300) + "}|{" +
             QByteArray::number(i % 4 ? 20000 + i % 12000 : -1) + "\r\n";
    if (lines.size() > (1 << 22) - 512) {
      if (library.write(lines) != lines.size()) return false;
      lines.clear();
    }
  }
  if (library.write(lines) != lines.size()) return false;
  QFile settings(dataFolder + QStringLiteral("/TheQorvane.ini"));
  return settings.open(QIODevice::WriteOnly) &&
         settings.write("[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=" + root + "\r\n") >
             0;
}
