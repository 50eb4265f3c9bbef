#pragma once
// A venue's catalogue as the benchmarks that start the real player write it: a
// Library.db of any number of songs in folder order, shaped like a large
// collection (per 1,000,000 songs 40,000 artists and 90,000 albums, paths of
// about 60 characters), and a settings file naming its one root. The numbers in
// the names are padded, so the lines come in the order the player writes them
// back at its exit: a round trip must give the same bytes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>

inline bool WriteGeneratedCatalogue(const QString& dataFolder, qint64 songs) {
  const QString music = dataFolder + QStringLiteral("/music");
  QDir().mkpath(music);
  const qint64 artists = std::max<qint64>(1, songs / 25);
  const qint64 albums = std::max<qint64>(1, songs * 9 / 100);
  QFile library(dataFolder + QStringLiteral("/Library.db"));
  if (!library.open(QIODevice::WriteOnly)) return false;
  const QByteArray root = music.toUtf8();
  QByteArray lines;
  lines.reserve(1 << 22);
  const char* genres[] = {"Pop", "Rock", "Jazz", "Dance", "Soul", "Folk"};
  for (qint64 i = 0; i < songs; ++i) {
    const qint64 album = i * albums / songs;
    const qint64 artist = album * artists / albums;
    const qint64 track = i - (album * songs + albums - 1) / albums + 1;
    const QByteArray title = "Song title " + QByteArray::number(i);
    const QByteArray artistName = "Artist " + QByteArray::number(artist).rightJustified(5, '0');
    const QByteArray albumName = "Album " + QByteArray::number(album).rightJustified(5, '0');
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
