#pragma once
// The two things of the outside world the playback asks per call, so tests can answer them: does a
// song's file exist, and a steady clock in ms. Given to the player when it is built; an empty one
// is replaced by the real answer, so none is ever left unset.

#include <QFileInfo>
#include <QString>
#include <chrono>
#include <functional>

struct PlayerSeams {
  // A folder named like a song is no song: only regular files count.
  std::function<bool(const QString& path)> fileExists = [](const QString& path) {
    return QFileInfo(path).isFile();
  };
  std::function<qint64()> nowMs = [] {
    using namespace std::chrono;
    return qint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  };
};
