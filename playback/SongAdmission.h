#pragma once
// The door of the play queue for picks: a guest's touch in the song list, and the songs the
// automatic choice takes from an album or the random playlist. Decides whether a song may enter
// (queue full, already queued, already playing), tells the guest why not with a hint, and hands
// an admitted song to the queue's peak-scan pipeline. In credit mode a paid pick cuts short a song
// the player chose itself, so the guest does not wait for music nobody paid for.
//
// Works on the main queue, the song start and the play loop's stop; the screen it reaches through
// PlayerWindow, radio mode through RadioSwitch and the queue-size setting through its value, so
// tests drive it without the main window. UI thread only.

#include <QString>

#include "core/TSong.h"
#include "playback/PlayerSeams.h"

class PlayLoop;
class PlayerWindow;
class QObject;
class QueueSizeValue;
class RadioSwitch;
class SongStart;
class PlayQueue;

class SongAdmission {
 public:
  // [Queue] "Show queue information timeout" when the settings do not say.
  static constexpr int kDefaultHintMs = 10000;

  // Not owned; all outlive this (the loop may be built after it).
  SongAdmission(PlayQueue& queue, SongStart& start, PlayLoop& loop, PlayerWindow& window, RadioSwitch& radio,
                const QueueSizeValue& queueSize, const PlayerSeams& seams);

  // A pick from the song list or the automatic choice. byMouse is not used. A pick that arrives
  // while one is handled (events pumped inside it) does nothing.
  void QuivSongControlItemSelected(QObject* sender, const TSongPtr& song, bool byMouse);
  // The four checks in order; the refusals show their hints, an admitted guest pick its number.
  bool IsAllowedToAddSong(const TSongPtr& song);
  bool PickInProgress() const { return pickInProgress_; }
  // The player's own picks go through the same admission as a guest's; the flag lets them past
  // the queue-size limit and the credit count.
  void PickForPlayer(const TSongPtr& song, bool chosenByPlayer);

 private:
  void pick(const TSongPtr& song);
  // Cuts the player's own song short when a paid pick follows it.
  void skipPlayersSong(int creditBefore);
  void hint(const QString& title, const QString& text, int ms) const;

  PlayQueue& queue_;
  SongStart& start_;
  PlayLoop& loop_;
  PlayerWindow& window_;
  RadioSwitch& radio_;
  const QueueSizeValue& queueSize_;
  const PlayerSeams& seams_;
  bool pickInProgress_ = false;
};
