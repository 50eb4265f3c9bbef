#include "playback/SongDurations.h"

#include <exception>

#include "platform/log/Log.h"
#include "playback/PlayCounts.h"

SongDurations::SongDurations(List& list, SongLengthSource& lengths) : list_(list), lengths_(lengths) {}

int SongDurations::GetSongDuration(const TSongPtr& song) {
  Log::MethodScope scope(QStringLiteral("GetSongDuration"));
  if (!song) return 0;
  int seconds = song->GetDuration();
  if (seconds != 0) return seconds;
  const QString path = song->GetFileName();
  const int cached = list_.IndexOf(path);
  if (cached >= 0) {
    seconds = list_.Objects(cached).toInt();
  } else if (song->IsVideo()) {
    seconds = lengths_.VideoLength(path);
    if (seconds == 0) {
      Log::error(QStringLiteral("ERROR - Unable to retreive video length for <") + path +
                 QStringLiteral(">. Ignoring clip!"));
    }
  } else {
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
  if (cached < 0 && seconds > 0) list_.AddObject(path, PlayCounts::Format(seconds));
  song->SetDuration(seconds);
  return seconds;
}
