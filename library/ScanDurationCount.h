#pragma once
// The duration cache as the folder scans use it: every question goes on to
// the player's cache, and the play times found there and those newly measured
// are counted for the scan's log line, so a rescan shows that it measured
// nothing it knew. Counted from the scan's tag-reading threads.

#include <QString>
#include <atomic>

#include "library/DurationCache.h"

class ScanDurationCount final : public DurationCache {
 public:
  // cache outlives this.
  explicit ScanDurationCount(DurationCache& cache) : cache_(cache) {}

  int CachedSeconds(const QString& path) override;
  void AddSeconds(const QString& path, int seconds) override;

  // A new scan starts counting from nothing.
  void Reset();
  int FromCache() const { return fromCache_.load(); }
  int Measured() const { return measured_.load(); }
  // "FindSongs: Play times: <n> from the duration cache, <m> measured".
  QString LogLine() const;

 private:
  DurationCache& cache_;
  std::atomic<int> fromCache_{0};
  std::atomic<int> measured_{0};
};
