#pragma once
// A duration cache in memory that counts what is asked of it: the play times
// it knew and those measured and added. Safe for the scan's tag readers.

#include <QHash>
#include <QString>
#include <mutex>

#include "library/DurationCache.h"

class CountingDurationCache : public DurationCache {
 public:
  int CachedSeconds(const QString& path) override {
    const std::lock_guard lock(mutex_);
    const auto found = seconds_.constFind(path);
    if (found == seconds_.cend()) return -1;
    ++hits_;
    return *found;
  }
  void AddSeconds(const QString& path, int seconds) override {
    const std::lock_guard lock(mutex_);
    ++added_;
    seconds_.insert(path, seconds);
  }

  void Set(const QString& path, int seconds) {
    const std::lock_guard lock(mutex_);
    seconds_.insert(path, seconds);
  }
  QHash<QString, int> Entries() {
    const std::lock_guard lock(mutex_);
    return seconds_;
  }
  int Hits() {
    const std::lock_guard lock(mutex_);
    return hits_;
  }
  int Added() {
    const std::lock_guard lock(mutex_);
    return added_;
  }
  void ResetCounts() {
    const std::lock_guard lock(mutex_);
    hits_ = 0;
    added_ = 0;
  }

 private:
  std::mutex mutex_;
  QHash<QString, int> seconds_;
  int hits_ = 0;
  int added_ = 0;
};
