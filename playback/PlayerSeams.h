#pragma once
// The two things of the outside world the playback asks per call, so tests can answer them: does a
// song's file exist, and a steady clock in ms. SystemPlayerSeams answers them for the program.

#include <QString>
#include <QtGlobal>

class PlayerSeams {
 public:
  virtual ~PlayerSeams() = default;
  // A folder named like a song is no song: only regular files count.
  virtual bool FileExists(const QString& path) const = 0;
  virtual qint64 NowMs() const = 0;
};
