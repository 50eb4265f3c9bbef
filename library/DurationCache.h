#pragma once
// The play times already measured, by song path, as the song factory asks for
// them before it measures a file and adds what it measured. The player keeps
// them (duration.db); the folder scan asks from its tag-reading threads while
// the player may measure a song it starts, so an implementation locks.

#include <QString>

class DurationCache {
 public:
  virtual ~DurationCache() = default;

  // The seconds known for path, or -1 when it is not in the cache.
  virtual int CachedSeconds(const QString& path) = 0;
  // A play time just measured (seconds > 0); a path already cached keeps its entry.
  virtual void AddSeconds(const QString& path, int seconds) = 0;
};
