#include "playback/SongAdmission.h"

#include <exception>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"

namespace {

const QString kNoPicture = QStringLiteral("0");

// Holds the queue lock for a scope.
class QueueSongsLock {
 public:
  explicit QueueSongsLock(TMyQueue& queue) : queue_(queue) { queue_.LockSongs(); }
  ~QueueSongsLock() { queue_.UnlockSongs(); }
  QueueSongsLock(const QueueSongsLock&) = delete;
  QueueSongsLock& operator=(const QueueSongsLock&) = delete;

 private:
  TMyQueue& queue_;
};

}  // namespace

SongAdmission::SongAdmission(TMyQueue& queue, Hooks hooks) : queue_(queue), hooks_(std::move(hooks)) {}

QString SongAdmission::tr(const QString& text) const {
  return hooks_.translate ? hooks_.translate(text) : text;
}

void SongAdmission::hint(const QString& title, const QString& text, int ms) const {
  if (hooks_.showHint) hooks_.showHint(tr(title), tr(text), kNoPicture, ms);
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
  if (hooks_.stopRadio) hooks_.stopRadio();
  if (!IsAllowedToAddSong(song)) {
    Log::message(QStringLiteral("Not allowed to add song to queue!"));
    return;
  }
  const QString path = song->GetFileName();
  // A song of unknown length is still queued; the queue shows it as 0:00.
  if ((hooks_.songDuration ? hooks_.songDuration(song) : 0) == 0)
    Log::message(QStringLiteral("Unable to calculate length of file ") + path);
  // The admission takes the credit later; what decides the skip is the credit the guest had.
  const int creditBefore = queue_.Credit();
  if (song->IsSpotify() || (hooks_.fileExists && hooks_.fileExists(path))) {
    queue_.AddSongsToQueueDelayed({song}, false, false);
    skipPlayersSong(creditBefore);
  } else if (hooks_.showMissingFileInfo) {
    hooks_.showMissingFileInfo(song);
  }
}

void SongAdmission::skipPlayersSong(int creditBefore) {
  if (!OptionFlags::isPropertyOn(OptionCaption::kEnableCreditMode) || creditBefore <= 0) return;
  std::unique_lock<std::recursive_mutex> songLock;
  if (hooks_.songLock) songLock = std::unique_lock<std::recursive_mutex>(*hooks_.songLock);
  const TSongPtr current = hooks_.currentSong ? hooks_.currentSong() : TSongPtr();
  if (!current || !current->IsRandomSong()) return;
  // Straight to the stop: the next command's password check would put the operator's prompt
  // before a paying guest, and a cancelled prompt would leave the song sounding with no current
  // song. With no current song the stop cuts within 1 ms.
  if (hooks_.resetCurrentSong) hooks_.resetCurrentSong();
  if (hooks_.stopCurrentSong) hooks_.stopCurrentSong();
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

  const int queueSize = hooks_.queueSize ? hooks_.queueSize() : 0;
  if (guestPick && queueSize != 0 && queueSize <= queue_.GetQueueCount()) {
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
    std::unique_lock<std::recursive_mutex> songLock;
    if (hooks_.songLock) songLock = std::unique_lock<std::recursive_mutex>(*hooks_.songLock);
    if (hooks_.currentSong && hooks_.currentSong() == song) {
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
    if (hooks_.songDuration) hooks_.songDuration(song);
    queue_.ShowHint(tr(QStringLiteral("Added as number")) + QLatin1Char(' ') +
                        QString::number(queue_.GetQueueCount() + 1),
                    song, true, ms);
  }
  return true;
}
