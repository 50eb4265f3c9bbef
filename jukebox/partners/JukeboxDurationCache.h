#pragma once
// The library's duration cache served from the jukebox's duration list (duration.db), under the
// list's own lock: the scans ask and extend it from their tag-reading threads while the player
// measures the songs it starts into the same list.

#include "library/DurationCache.h"
#include "playback/PlayCountLists.h"

class JukeboxDurationCache final : public DurationCache {
 public:
  // lists outlive this.
  explicit JukeboxDurationCache(PlayCountLists& lists) : lists_(lists) {}

  int CachedSeconds(const QString& path) override;
  // Stored as the file keeps it: five digits, at most 99999.
  void AddSeconds(const QString& path, int seconds) override;

 private:
  PlayCountLists& lists_;
};
