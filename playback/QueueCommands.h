#pragma once
// The commands that put songs into the queue or take them out on request,
// beside a guest's pick itself: add the selected song, play a song or a whole
// category now, play the previous song again, a song of the previous-songs
// menu, skip a queued song, and select or de-select a whole category. What
// they need of the screen (the list used last, the song list's selection and
// shown songs) comes through PlayerWindow, the one-second tick through
// PlayerTicks and the shortcut lock through ShortcutAccess. GUI thread only.

#include <QSet>
#include <QString>

#include "core/TSong.h"

class PlayLoop;
class PlayerSeams;
class PlayerTicks;
class PlayerWindow;
class ShortcutAccess;
class SongStart;
class PlayQueue;

class QueueCommands {
 public:
  // Not owned; all outlive this.
  QueueCommands(SongStart& start, PlayLoop& loop, PlayQueue& queue, PlayerWindow& window, PlayerTicks& ticks,
                ShortcutAccess& access, const PlayerSeams& seams);

  // The song list's selected song becomes a guest's pick.
  void AddToQueueClick();
  // From the song list: its selected song plays at the next tick. From the
  // library browser: the category shown in the song list goes to the front of
  // the queue, in its shown order, and its first song starts at once.
  void PlayNowClick();
  void playPreviousSongClick();
  // The guest pick before the current one (the newest one when the current
  // song is no pick or the oldest) plays at the next tick.
  void DoPlayPreviousSong();
  // An item of the previous-songs menu: the song it carries goes to the front
  // and, while a song plays, is skipped to.
  void PreviousSongActionExecute(const TSongPtr& song);
  // Queued song number index leaves the queue.
  void SkipQueuedSongClick(int index);
  // Every song shown in the song list is picked, as a guest would (paid in credit mode).
  void SelectAllClick();
  // Every song shown in the song list that the queue has admitted leaves it.
  void DeSelectAllClick();

 private:
  // The paths in the queue now, admitted, ready or pending.
  QSet<QString> queuedPaths();
  // A whole-category command may queue the song: not queued (unless duplicates
  // are allowed), not the current song, and of a known length.
  bool mayQueue(const TSongPtr& song, const QSet<QString>& queued, const TSongPtr& current);
  // The song's file is there, or it is streamed.
  bool playable(const TSongPtr& song) const;

  SongStart& start_;
  PlayLoop& loop_;
  PlayQueue& queue_;
  PlayerWindow& window_;
  PlayerTicks& ticks_;
  ShortcutAccess& access_;
  const PlayerSeams& seams_;
};
