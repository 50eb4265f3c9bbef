/*
 * Passes questions and new play times on to the wrapped cache, counting on the way; a hit is any
 * result from 0 up, negatives staying uncounted.
 */
#include "library/ScanDurationCount.h"

int ScanDurationCount::CachedSeconds(const QString& path) {
  const int seconds = cache_.CachedSeconds(path);
  if (seconds >= 0) ++fromCache_;
  return seconds;
}

void ScanDurationCount::AddSeconds(const QString& path, int seconds) {
  ++measured_;
  cache_.AddSeconds(path, seconds);
}

void ScanDurationCount::Reset() {
  fromCache_ = 0;
  measured_ = 0;
}

QString ScanDurationCount::LogLine() const {
  return QStringLiteral("FindSongs: Play times: %1 from the duration cache, %2 measured")
      .arg(FromCache())
      .arg(Measured());
}
