/*
 * Tries three places in order of cost: the song object, the shared list, then a measurement
 * through the length source. The lock is taken once for the lookup and again for the insert, not
 * while a file is measured, so a slow file does not hold up other users of the list.
 */
#include "playback/SongDurations.h"

#include <exception>

#include "platform/log/Log.h"
#include "playback/PlayCounts.h"

SongDurations::SongDurations(List& list, std::mutex& lock, SongLengthSource& lengths)
    : list_(list), lock_(lock), lengths_(lengths) {}

int SongDurations::GetSongDuration(const TSongPtr& song) {
  Log::MethodScope scope(QStringLiteral("GetSongDuration"));
  if (!song) return 0;
  int seconds = song->GetDuration();
  if (seconds != 0) return seconds;
  const QString path = song->GetFileName();
  int cached = -1;
  {
    const std::lock_guard lock(lock_);
    cached = list_.IndexOf(path);
    if (cached >= 0) seconds = list_.Objects(cached).toInt();
  }
  // cached tells a miss (-1) from a hit, so a listed path is not measured again even when its text
  // converts to 0.
  if (cached < 0 && song->IsVideo()) {
    seconds = lengths_.VideoLength(path);
    if (seconds == 0) {
      Log::error(QStringLiteral("ERROR - Unable to retreive video length for <") + path +
                 QStringLiteral(">. Ignoring clip!"));
    }
  } else if (cached < 0) {
    try {
      seconds = lengths_.SongLength(path);
    } catch (const std::exception& error) {
      const QString what = QString::fromUtf8(error.what());
      Log::error(QStringLiteral("Error getting song length ") + what);
      lengths_.LengthError(QStringLiteral("Error getting song length : ") + what);
      return 0;
    }
  }
  // The cache file holds five digits: a longer song is cached at the most they hold.
  if (cached < 0 && seconds > 0) {
    // A length of 0 is not listed, so a later call measures again.
    const std::lock_guard lock(lock_);
    list_.AddObject(path, PlayCounts::Format(seconds));
  }
  song->SetDuration(seconds);
  return seconds;
}
