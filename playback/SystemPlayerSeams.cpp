/*
 * Answers file checks through Qt, where a directory does not count, and gives milliseconds that
 * suit intervals, not calendar dates.
 */
#include "playback/SystemPlayerSeams.h"

#include <QFileInfo>
#include <chrono>

SystemPlayerSeams& SystemPlayerSeams::Instance() {
  static SystemPlayerSeams seams;
  return seams;
}

bool SystemPlayerSeams::FileExists(const QString& path) const { return QFileInfo(path).isFile(); }

qint64 SystemPlayerSeams::NowMs() const {
  using namespace std::chrono;
  return qint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
