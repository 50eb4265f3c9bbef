/*
 * Looks up and adds song lengths in the shared duration list, holding its lock for the whole of
 * each access.
 */
#include "jukebox/partners/JukeboxDurationCache.h"

#include "playback/PlayCounts.h"

int JukeboxDurationCache::CachedSeconds(const QString& path) {
  const std::lock_guard lock(lists_.durationsLock);
  const int index = lists_.durations.IndexOf(path);
  // The stored text "00245" gives 245; -1 says the path has no entry.
  return index >= 0 ? lists_.durations.Objects(index).toInt() : -1;
}

void JukeboxDurationCache::AddSeconds(const QString& path, int seconds) {
  if (seconds <= 0) return;
  const std::lock_guard lock(lists_.durationsLock);
  lists_.durations.AddObject(path, PlayCounts::Format(seconds));
}
