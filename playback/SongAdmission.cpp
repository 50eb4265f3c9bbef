#include "playback/PlayQueue.h"
#include "playback/SongAdmission.h"

#include <exception>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "playback/PlayLoop.h"
#include "playback/PlayerWindow.h"
#include "playback/QueueSizeValue.h"
#include "playback/QueueSongsLock.h"
#include "playback/RadioSwitch.h"
#include "playback/SongStart.h"

namespace {

const QString kNoPicture = QStringLiteral("0");

}  // namespace

SongAdmission::SongAdmission(PlayQueue& queue, SongStart& start, PlayLoop& loop, PlayerWindow& window,
                             RadioSwitch& radio, const QueueSizeValue& queueSize, const PlayerSeams& seams)
    : queue_(queue),
      start_(start),
      loop_(loop),
      window_(window),
      radio_(radio),
      queueSize_(queueSize),
      seams_(seams) {}

void SongAdmission::hint(const QString& title, const QString& text, int ms) const {
  window_.ShowQueueHint(Translate(title), Translate(text), kNoPicture, ms);
}

void SongAdmission::PickForPlayer(const TSongPtr& song, bool chosenByPlayer) {
  if (!song) return;
  song->SetRandomSong(chosenByPlayer);
  QuivSongControlItemSelected(nullptr, song, false);
}

void SongAdmission::QuivSongControlItemSelected(QObject* /*sender*/, const TSongPtr& song, bool /*byMouse*/) {
  Log::MethodScope scope(QStringLiteral("QuivSongControlItemSelected"));
  if (!song || pickInProgress_) return;
  pickInProgress_ = true;
  // Declared before the lock: the lock is released first, then the flag cleared.
  struct ClearFlag {
    bool& flag;
    ~ClearFlag() { flag = false; }
  } clearFlag{pickInProgress_};
  QueueSongsLock lock(queue_);
  try {
    pick(song);
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Unable to select song ") + QString::fromUtf8(error.what()));
  } catch (...) {
    Log::error(QStringLiteral("Unable to select song"));
  }
}

void SongAdmission::pick(const TSongPtr& song) {
  radio_.StopRadio(true);
  if (!IsAllowedToAddSong(song)) {
    Log::message(QStringLiteral("Not allowed to add song to queue!"));
    return;
  }
  const QString path = song->GetFileName();
  // A song of unknown length is still queued; the queue shows it as 0:00.
  if (start_.GetSongDuration(song) == 0)
    Log::message(QStringLiteral("Unable to calculate length of file ") + path);
  // The admission takes the credit later; what decides the skip is the credit the guest had.
  const int creditBefore = queue_.Credit();
  if (song->IsSpotify() || seams_.FileExists(path)) {
    queue_.AddSongsToQueueDelayed({song}, false, false);
    skipPlayersSong(creditBefore);
  } else {
    start_.ShowMissingFileInfo(song);
  }
}

void SongAdmission::skipPlayersSong(int creditBefore) {
  if (!OptionFlags::isPropertyOn(OptionCaption::kEnableCreditMode) || creditBefore <= 0) return;
  std::unique_lock songLock(start_.SongLock());
  const TSongPtr current = start_.CurrentSong();
  if (!current || !current->IsRandomSong()) return;
  // Straight to the stop: the next command's password check would put the operator's prompt
  // before a paying guest, and a cancelled prompt would leave the song sounding with no current
  // song.
  if (current->IsVideo()) {
    // The stop knows a video by the current song: it must still be set, or the video plays on
    // under the pick.
    loop_.StopCurrentSong();
    start_.ResetCurrentSong();
    return;
  }
  // With no current song the stop cuts within 1 ms.
  start_.ResetCurrentSong();
  loop_.StopCurrentSong();
}

bool SongAdmission::IsAllowedToAddSong(const TSongPtr& song) {
  Log::MethodScope scope(QStringLiteral("IsAllowedToAddSong"));
  if (!song) return false;
  QueueSongsLock lock(queue_);
  const int ms = TPropertyStorage::ReadInteger(
      QStringLiteral("Queue"), QStringLiteral("Show queue information timeout"), kDefaultHintMs);
  const bool guestPick = !song->IsRandomSong();
  const bool showInfo = OptionFlags::isPropertyOn(OptionCaption::kShowQueueInformationWhenSelectingSongs);
  const bool duplicates = OptionFlags::isPropertyOn(OptionCaption::kAllowDuplicatesInQueue);

  const int queueSize = queueSize_.Value();
  if (guestPick && queue_.IsFull(queueSize)) {
    // Shown whatever the information option says: the guest must know why nothing happened.
    hint(QStringLiteral("Queue full!"),
         QStringLiteral("Please try again when the playing song has finished..."), ms);
    Log::message(QStringLiteral("Showing queue full info"));
    return false;
  }
  if (!duplicates && queue_.IsSongInQueue(song)) {
    if (showInfo) {
      hint(QStringLiteral("Queue information!"), QStringLiteral("Song already in the queue..."), ms);
      Log::message(QStringLiteral("Showing song already in queue info"));
    }
    return false;
  }
  if (!duplicates) {
    std::unique_lock songLock(start_.SongLock());
    if (start_.CurrentSong() == song) {
      if (showInfo) {
        hint(QStringLiteral("Song already playing!"),
             QStringLiteral("Please try again when it has finished."), ms);
        Log::message(QStringLiteral("Showing song already playing info"));
      }
      return false;
    }
  }
  if (guestPick && showInfo) {
    // The bubble shows the song's length: measured (and cached) first.
    start_.GetSongDuration(song);
    queue_.AnnouncePick(Translate(QStringLiteral("Added as number")) + QLatin1Char(' ') +
                            QString::number(queue_.GetQueueCount() + 1),
                        song, ms);
  }
  return true;
}
