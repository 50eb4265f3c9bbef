#pragma once
// Disc images for the ripper's tests: a .cue beside a sparse .bin of the same name (the name
// libcdio's cue driver looks for). A table-of-contents read touches no audio, so the .bin holds
// nothing but its size, which sets the lead-out.

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cmath>

namespace cueimage {

constexpr int kPregapFrames = 150;
constexpr int kSectorBytes = 2352;

constexpr int frames(int minute, int second, int frame) { return minute * 4500 + second * 75 + frame; }

struct Track {
  int start;  // absolute frames (0:02:00 = 150 for a normal first track)
  bool audio = true;
};

inline QString msfText(int frames) {
  return QStringLiteral("%1:%2:%3")
      .arg(frames / 4500, 2, 10, QLatin1Char('0'))
      .arg((frames / 75) % 60, 2, 10, QLatin1Char('0'))
      .arg(frames % 75, 2, 10, QLatin1Char('0'));
}

// Writes folder/name.cue and folder/name.bin; the last track lasts lastLength frames as a drive
// reports it (one frame short of the lead-out). Returns the .cue's path.
inline QString write(const QString& folder, const QString& name, const QList<Track>& tracks, int lastLength) {
  QDir().mkpath(folder);
  QByteArray cue = "FILE \"" + name.toUtf8() + ".bin\" BINARY\n";
  for (int i = 0; i < tracks.size(); ++i) {
    cue += QStringLiteral("  TRACK %1 %2\n    INDEX 01 %3\n")
               .arg(i + 1, 2, 10, QLatin1Char('0'))
               .arg(tracks[i].audio ? QStringLiteral("AUDIO") : QStringLiteral("MODE1/2352"))
               .arg(msfText(tracks[i].start - kPregapFrames))
               .toUtf8();
  }
  const QString cuePath = folder + QLatin1Char('/') + name + QStringLiteral(".cue");
  QFile cueFile(cuePath);
  cueFile.open(QIODevice::WriteOnly);
  cueFile.write(cue);
  QFile bin(folder + QLatin1Char('/') + name + QStringLiteral(".bin"));
  bin.open(QIODevice::WriteOnly);
  const qint64 leadOut = tracks.last().start + lastLength + 1;
  bin.resize((leadOut - kPregapFrames) * kSectorBytes);
  return cuePath;
}

// A normal two-track disc: 0:02:00 and 3:30:10, the second 3:29:65 long (disc id 0501A202).
inline QString writeTwoTrackDisc(const QString& folder, const QString& name = QStringLiteral("d")) {
  return write(folder, name, {{frames(0, 2, 0)}, {frames(3, 30, 10)}}, frames(3, 29, 65));
}

// A disc of count tracks, one minute apart.
inline QString writeDiscOfTracks(const QString& folder, int count,
                                 const QString& name = QStringLiteral("d")) {
  QList<Track> tracks;
  for (int i = 0; i < count; ++i) tracks.append(Track{frames(i, 2, 0)});
  return write(folder, name, tracks, frames(1, 0, 0));
}

constexpr int kSampleRate = 44100;
constexpr int kFramesPerSecond = 75;

// The tone of track n (from 1) on the tone discs: 220·n Hz.
constexpr double toneOf(int track) { return 220.0 * track; }

// A disc whose audio is real: count tracks of the given seconds each after the usual two-second
// pregap, track n a stereo sine of toneOf(n) at half scale; dataTrack (from 1, 0 none) is a data
// track of zeros. Returns the .cue's path.
inline QString writeToneDisc(const QString& folder, int count, int seconds, int dataTrack = 0,
                             const QString& name = QStringLiteral("tones")) {
  QDir().mkpath(folder);
  const int sectorsPerTrack = seconds * kFramesPerSecond;
  QByteArray cue = "FILE \"" + name.toUtf8() + ".bin\" BINARY\n";
  QByteArray bin;
  bin.reserve(qsizetype(count) * sectorsPerTrack * kSectorBytes);
  for (int track = 1; track <= count; ++track) {
    const bool audio = track != dataTrack;
    cue += QStringLiteral("  TRACK %1 %2\n    INDEX 01 %3\n")
               .arg(track, 2, 10, QLatin1Char('0'))
               .arg(audio ? QStringLiteral("AUDIO") : QStringLiteral("MODE1/2352"))
               .arg(msfText((track - 1) * sectorsPerTrack))
               .toUtf8();
    const int samples = sectorsPerTrack * kSectorBytes / 4;
    for (int i = 0; i < samples; ++i) {
      const qint16 value =
          audio ? qint16(std::lround(16000.0 * std::sin(2.0 * M_PI * toneOf(track) * i / kSampleRate))) : qint16(0);
      char le[2];
      qToLittleEndian(value, le);
      bin.append(le, 2);
      bin.append(le, 2);
    }
  }
  const QString cuePath = folder + QLatin1Char('/') + name + QStringLiteral(".cue");
  QFile cueFile(cuePath);
  cueFile.open(QIODevice::WriteOnly);
  cueFile.write(cue);
  QFile binFile(folder + QLatin1Char('/') + name + QStringLiteral(".bin"));
  binFile.open(QIODevice::WriteOnly);
  binFile.write(bin);
  return cuePath;
}

}  // namespace cueimage
