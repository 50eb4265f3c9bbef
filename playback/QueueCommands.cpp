/*
 * Changes what plays next on request. A command either stores one song in the song start's
 * playRightAwaySong, leaving the queue alone, or adds and removes queued songs while holding the
 * queue's song lock. The whole-category additions read the shown songs first, then take the lock,
 * note the queued paths and the current song once, and test each song with mayQueue before
 * playable. A song whose file is missing is reported instead of added.
 */
#include "playback/PlayQueue.h"
#include "playback/QueueCommands.h"

#include <exception>
#include <mutex>

#include "core/LibraryScanMode.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "platform/log/Log.h"
#include "playback/PlayLoop.h"
#include "playback/PlayerSeams.h"
#include "playback/PlayerTicks.h"
#include "playback/PlayerWindow.h"
#include "playback/QueueSongsLock.h"
#include "playback/ShortcutAccess.h"
#include "playback/SongStart.h"

using namespace OptionCaption;

QueueCommands::QueueCommands(SongStart& start, PlayLoop& loop, PlayQueue& queue, PlayerWindow& window,
                             PlayerTicks& ticks, ShortcutAccess& access, const PlayerSeams& seams)
    : start_(start),
      loop_(loop),
      queue_(queue),
      window_(window),
      ticks_(ticks),
      access_(access),
      seams_(seams) {}

// A snapshot: it does not follow later additions, so callers insert each path they accept. They
// hold the song lock from before this call until their additions are done.
QSet<QString> QueueCommands::queuedPaths() {
  QSet<QString> paths;
  for (const TSongPtr& song : queue_.GetAllSongs()) paths.insert(song->GetFileName());
  return paths;
}

// Queued songs are matched by path, the current song by object. The length comes last, so it is
// asked only for songs that passed the other tests.
bool QueueCommands::mayQueue(const TSongPtr& song, const QSet<QString>& queued, const TSongPtr& current) {
  if (!song || song == current) return false;
  if (!OptionFlags::isPropertyOn(kAllowDuplicatesInQueue) && queued.contains(song->GetFileName())) return false;
  return start_.GetSongDuration(song) != 0;
}

bool QueueCommands::playable(const TSongPtr& song) const {
  return song->IsSpotify() || seams_.FileExists(song->GetFileName());
}

void QueueCommands::AddToQueueClick() { window_.PickSelectedListSong(); }

void QueueCommands::PlayNowClick() {
  Log::MethodScope scope(QStringLiteral("PlayNowClick"));
  if (!access_.checkShortcutPassword()) return;
  switch (window_.LastActiveList()) {
    case PlayerWindow::ListKind::SongList:
      start_.State().playRightAwaySong = window_.SelectedListSong();
      return;
    case PlayerWindow::ListKind::LibraryBrowser:
      break;
    case PlayerWindow::ListKind::Other:
      return;
  }
  if (!OptionFlags::isPropertyOn(kEnableDeselectAllMenu)) return;
  const QList<TSongPtr> songs = window_.ShownListSongs();
  Log::message(QStringLiteral("PlayNowClick: Playing %1 songs now").arg(songs.size()));
  // The timer stays off while the queue is rebuilt and the current song stopped; the tick is then
  // run once by hand before the timer resumes.
  ticks_.DisableSecondTimer();
  TSongPtr missing;
  {
    QueueSongsLock lock(queue_);
    QSet<QString> queued = queuedPaths();
    const TSongPtr current = start_.CurrentSong();
    // From the last to the first, each to the front: the category ends up in its shown order.
    for (qsizetype i = songs.size() - 1; i >= 0; --i) {
      const TSongPtr& song = songs.at(i);
      if (!mayQueue(song, queued, current)) continue;
      song->SetRandomSong(false);
      if (!playable(song)) {
        // Each missing song replaces the one before, and the walk goes upwards, so the one
        // reported is the topmost missing song shown.
        missing = song;
        continue;
      }
      queue_.AddSongsToQueueDelayed({song}, true, true);
      // Keeps a path shown twice from being added twice. With duplicates off, rows A, B, A give B,
      // A: the lower A is met first and the upper one is refused.
      queued.insert(song->GetFileName());
    }
  }
  // A missing song keeps the current one playing: the guest sees why first.
  if (missing)
    start_.ShowMissingFileInfo(missing);
  else
    loop_.StopCurrentSong();
  ticks_.RunSecondTick();
  ticks_.EnableSecondTimer();
  Log::message(QStringLiteral("PlayNowClick: Done"));
}

void QueueCommands::playPreviousSongClick() {
  if (LibraryScanMode != 0 || !access_.checkShortcutPassword()) return;
  DoPlayPreviousSong();
}

void QueueCommands::DoPlayPreviousSong() {
  if (LibraryScanMode != 0) return;
  Log::message(QStringLiteral("Play Previous song called"));
  const QList<TSongPtr> history = start_.HistoryList();
  if (history.isEmpty()) return;
  TSongPtr song;
  {
    std::lock_guard<std::recursive_mutex> lock(start_.SongLock());
    const TSongPtr current = start_.CurrentSong();
    const qsizetype playing = current ? history.indexOf(current) : -1;
    // The history runs from newest to oldest. With D, C, B: current C is at 1, so B at 2 is taken;
    // current B is the last, so D is taken; a current song not in the list gives -1 and also D.
    song = playing >= 0 && playing < history.size() - 1 ? history.at(playing + 1) : history.first();
  }
  if (!playable(song)) {
    start_.ShowMissingFileInfo(song);
    return;
  }
  Log::message(QStringLiteral("Previous song selected <%1>").arg(song->GetFileName()));
  start_.State().playRightAwaySong = song;
}

void QueueCommands::PreviousSongActionExecute(const TSongPtr& song) {
  if (LibraryScanMode != 0) return;
  Log::message(QStringLiteral("PreviousSongActionExecute called"));
  if (!song) return;
  song->SetRandomSong(false);
  if (!playable(song)) {
    start_.ShowMissingFileInfo(song);
    return;
  }
  {
    QueueSongsLock lock(queue_);
    queue_.AddSongsToQueueDelayed({song}, true, true);
  }
  // Skipping comes after the song is at the front and the lock is released. With nothing playing,
  // the song just waits there.
  if (start_.State().songPlaying) loop_.nextButtonClick();
}

void QueueCommands::SkipQueuedSongClick(int index) {
  // A negative index is dropped first, so it never brings up a password prompt.
  if (index < 0 || !access_.checkShortcutPassword()) return;
  try {
    QueueSongsLock lock(queue_);
    queue_.SkipQueuedSong(index);
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("SkipQueuedSongClick: ") + QString::fromUtf8(error.what()));
  }
}

void QueueCommands::SelectAllClick() {
  if (!OptionFlags::isPropertyOn(kEnableDeselectAllMenu)) return;
  const QList<TSongPtr> songs = window_.ShownListSongs();
  Log::message(QStringLiteral("SelectAllClick: %1 songs shown").arg(songs.size()));
  QueueSongsLock lock(queue_);
  QSet<QString> queued = queuedPaths();
  const TSongPtr current = start_.CurrentSong();
  QList<TSongPtr> picks;
  for (const TSongPtr& song : songs) {
    if (!mayQueue(song, queued, current)) continue;
    song->SetRandomSong(false);
    if (!playable(song)) {
      start_.ShowMissingFileInfo(song);
      continue;
    }
    picks.append(song);
    // The picks reach the queue only after the loop, so this set alone stops a second row with the
    // same path.
    queued.insert(song->GetFileName());
  }
  // Through the pending list, as guests' picks: in credit mode each costs a credit.
  queue_.AddSongsToQueueDelayed(picks, false, false);
}

void QueueCommands::DeSelectAllClick() {
  if (!OptionFlags::isPropertyOn(kEnableDeselectAllMenu)) return;
  const QList<TSongPtr> songs = window_.ShownListSongs();
  Log::message(QStringLiteral("DeSelectAllClick: %1 songs shown").arg(songs.size()));
  QueueSongsLock lock(queue_);
  // Only songs the queue admitted leave it; pending picks stay.
  QSet<const TSong*> admitted;
  // Gathered before any removal, so the queue is not changed while it is being walked. Songs match
  // by object, not path: another object for the same file does not count as admitted.
  for (const TSongPtr& song : queue_.Songs()) admitted.insert(song.get());
  for (const TSongPtr& song : songs) {
    if (admitted.contains(song.get())) queue_.RemoveFromQueue(song);
  }
}
