#pragma once
// The soak benchmark's venue: a data folder whose Library.db names a generated
// catalogue (bench/GeneratedCatalogue.h) whose every path exists as a hard link to
// one short MP3, plus real songs of 3 to 6 s copied and tagged one by one (every
// fifth album with an embedded cover), one short video and one CD+G karaoke song;
// a saved playlist of real songs, and the settings: cross-fade, random play when
// the queue is dry, the queue's information bubbles and a remote port of its own.

#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include "bench/GeneratedCatalogue.h"
#include "bench/ReadyByRemotePort.h"
#include "core/OptionCaptions.h"
#include "platform/tags/TagFile.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/platform/video/support/VideoFixtures.h"
#include "tests/support/CdgPackets.h"

struct SoakLibrary {
  QStringList realSongs;  // paths of the tagged songs
  QStringList artists;    // artist names, catalogue's and real ones
  QString video;
  QString karaoke;
  QString longSong;  // long enough to stay paused through the idle minute
  QString playlistName = QStringLiteral("Soak list");
  QStringList playlistSongs;
  QHash<QString, int> seconds;  // the length of each real song, the video and the karaoke song
  qint64 catalogueSongs = 0;
};

namespace SoakLibraryMaking {

constexpr int kLongSongSeconds = 150;

inline QByteArray Line(const QString& title, const QString& artist, const QString& album, const QString& path,
                       int track, int seconds) {
  return (title + QStringLiteral("}|{") + artist + QStringLiteral("}|{") + album + QStringLiteral("}|{") +
          path + QStringLiteral("}|{Pop}|{2001}|{%1}|{3}|{%2}|{-1\r\n").arg(track).arg(seconds))
      .toUtf8();
}

inline QByteArray CoverJpeg(int album) {
  QImage cover(300, 300, QImage::Format_RGB32);
  cover.fill(QColor::fromHsv(album * 37 % 360, 160, 200));
  QPainter painter(&cover);
  painter.fillRect(60, 60, 180, 180, Qt::white);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  cover.save(&buffer, "JPG", 85);
  return bytes;
}

// Writes everything into dataFolder; false (with the reason on stderr) when a piece fails.
inline bool Write(const QString& dataFolder, qint64 catalogueSongs, int realSongs, int remotePort,
                  SoakLibrary* made) {
  made->catalogueSongs = catalogueSongs;
  if (!WriteGeneratedCatalogue(dataFolder, catalogueSongs)) return false;
  const QString music = dataFolder + QStringLiteral("/music");
  const QString sources = dataFolder + QStringLiteral("/../sources");
  QDir().mkpath(sources);
  QStringList tones;
  for (int seconds = 3; seconds <= 6; ++seconds) {
    AudioFixtures::Tone tone;
    tone.seconds = seconds;
    tone.frequency = 220.0 * seconds;
    tone.bitRate = 64000;
    const QString path = AudioFixtures::writeTone(sources, QStringLiteral("tone%1").arg(seconds),
                                                  AudioFixtures::Format::Mp3, tone);
    if (path.isEmpty()) return false;
    tones << path;
  }
  // Every catalogue path becomes a hard link to one of the tones.
  QFile library(dataFolder + QStringLiteral("/Library.db"));
  if (!library.open(QIODevice::ReadWrite)) return false;
  QByteArray lines = library.readAll();
  qint64 index = 0;
  QString lastFolder;
  for (const QByteArray& line : lines.split('\n')) {
    const QList<QByteArray> fields = line.split('}');
    if (fields.size() < 4) continue;
    const QString path = QString::fromUtf8(fields[3].mid(2));
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
    if (folder != lastFolder) QDir().mkpath(folder), lastFolder = folder;
    if (::link(QFile::encodeName(tones[int(index++ % tones.size())]).constData(),
               QFile::encodeName(path).constData()) != 0) {
      std::perror("link");
      return false;
    }
    if (index % 5000 == 0) made->artists << QString::fromUtf8(fields[1].mid(2));
  }
  // The real songs: ten an album, forty albums an artist, tagged each.
  QByteArray added;
  for (int i = 0; i < realSongs; ++i) {
    const int album = i / 10;
    const QString artist = QStringLiteral("Soak Artist %1").arg(album / 40, 2, 10, QLatin1Char('0'));
    const QString albumName = QStringLiteral("Soak Album %1").arg(album, 3, 10, QLatin1Char('0'));
    const QString title = QStringLiteral("Soak song %1").arg(i);
    const QString folder = music + QLatin1Char('/') + artist + QLatin1Char('/') + albumName;
    QDir().mkpath(folder);
    const QString path =
        folder + QStringLiteral("/%1 %2.mp3").arg(i % 10 + 1, 2, 10, QLatin1Char('0')).arg(title);
    if (!QFile::copy(tones[i % tones.size()], path)) return false;
    {
      TagFile tags(path);
      tags.setTitle(title);
      tags.setArtist(artist);
      tags.setAlbum(albumName);
      tags.setTrack(unsigned(i % 10 + 1));
      if (album % 5 == 0) tags.setFrontCover(CoverJpeg(album));
      if (!tags.save()) return false;
    }
    if (i % 400 == 0) made->artists << artist;
    made->realSongs << path;
    made->seconds[path] = 3 + i % tones.size();
    added += Line(title, artist, albumName, path, i % 10 + 1, 3 + i % 4);
  }
  VideoFixtures::Video clip;
  clip.secondsPerColour = 1.0;
  const QString videos = music + QStringLiteral("/Soak Videos");
  QDir().mkpath(videos);
  made->video = VideoFixtures::write(videos, QStringLiteral("Test picture.mp4"), clip);
  if (made->video.isEmpty()) return false;
  made->seconds[made->video] = 4;
  added += Line(QStringLiteral("Test picture"), QStringLiteral("Soak Videos"), QStringLiteral("Soak Videos"),
                made->video, 1, 4);
  const QString karaokeFolder = music + QStringLiteral("/Soak Karaoke");
  QDir().mkpath(karaokeFolder);
  made->karaoke = karaokeFolder + QStringLiteral("/Sing along.mp3");
  if (!QFile::copy(tones.last(), made->karaoke)) return false;
  QFile graphics(karaokeFolder + QStringLiteral("/Sing along.cdg"));
  std::vector<std::pair<int, QByteArray>> packets = {{0, cdg::memoryPreset(0)},
                                                     {1, cdg::loadColours(false, {{{0, 0, 0},
                                                                                   {15, 15, 0},
                                                                                   {0, 0, 15},
                                                                                   {15, 0, 0},
                                                                                   {0, 15, 0},
                                                                                   {15, 15, 15},
                                                                                   {8, 8, 8},
                                                                                   {4, 4, 4}}})}};
  for (int k = 0; k < 200; ++k)
    packets.push_back({10 + k * 8, cdg::tile(k % 16 + 1, k % 48 + 1, 0, k % 7 + 1, 0x2a)});
  if (!graphics.open(QIODevice::WriteOnly) ||
      graphics.write(cdg::file(6 * cdg::kPacketsPerSecond, packets)) <= 0)
    return false;
  made->seconds[made->karaoke] = 6;
  added += Line(QStringLiteral("Sing along"), QStringLiteral("Soak Karaoke"), QStringLiteral("Soak Karaoke"),
                made->karaoke, 1, 6);
  // The idle minute pauses this one: a song of a few seconds, paused, is ended by the play loop
  // when its fade-out second comes.
  const QString pauseFolder = music + QStringLiteral("/Soak Pause");
  QDir().mkpath(pauseFolder);
  AudioFixtures::Tone longTone;
  longTone.seconds = kLongSongSeconds;
  longTone.frequency = 330.0;
  longTone.bitRate = 32000;
  made->longSong = AudioFixtures::writeTone(pauseFolder, QStringLiteral("Long song"),
                                            AudioFixtures::Format::Mp3, longTone);
  if (made->longSong.isEmpty()) return false;
  made->seconds[made->longSong] = kLongSongSeconds;
  added += Line(QStringLiteral("Long song"), QStringLiteral("Soak Pause"), QStringLiteral("Soak Pause"),
                made->longSong, 1, kLongSongSeconds);
  library.seek(library.size());
  if (library.write(added) != added.size()) return false;
  library.close();

  QDir().mkpath(dataFolder + QStringLiteral("/playlists"));
  QFile playlist(dataFolder + QStringLiteral("/playlists/") + made->playlistName + QStringLiteral(".qvp"));
  QByteArray listed;
  for (int i = 0; i < 12; ++i) made->playlistSongs << made->realSongs[(i * 97) % made->realSongs.size()];
  for (const QString& song : made->playlistSongs) listed += song.toUtf8() + "\r\n";
  if (!playlist.open(QIODevice::WriteOnly) || playlist.write(listed) != listed.size()) return false;

  QFile settings(dataFolder + QStringLiteral("/TheQorvane.ini"));
  if (!settings.open(QIODevice::Append)) return false;
  QByteArray options = "[PropertyList]\r\n";
  for (const QString& caption : {OptionCaption::kFadeBetweenSongs, OptionCaption::kRandomPlayIfQueueIsEmpty,
                                 OptionCaption::kShowQueueInformationWhenSelectingSongs})
    options += caption.toUtf8() + "_On=1\r\n";
  return settings.write(options + RemotePortSettings(remotePort)) > 0;
}

}  // namespace SoakLibraryMaking
