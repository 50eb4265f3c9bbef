#pragma once
// The door of the play queue for picks: a guest's touch in the song list, and the songs the
// automatic choice takes from an album or the random playlist. Decides whether a song may enter
// (queue full, already queued, already playing), tells the guest why not with a hint, and hands
// an admitted song to the queue's peak-scan pipeline. In credit mode a paid pick cuts short a song
// the player chose itself, so the guest does not wait for music nobody paid for.
//
// Works on the main queue; the current song, the play loop's stop, the radio and the windows are
// hooks, so tests drive it without the main window. UI thread only.

#include <QString>
#include <functional>
#include <mutex>

#include "core/TSong.h"

class QObject;
class TMyQueue;

class SongAdmission {
 public:
  // [Queue] "Show queue information timeout" when the settings do not say.
  static constexpr int kDefaultHintMs = 10000;

  // What the admission asks of the rest of the player. Empty hooks are skipped.
  struct Hooks {
    // The current song, read under songLock; null when nothing plays.
    std::function<TSongPtr()> currentSong;
    std::recursive_mutex* songLock = nullptr;
    // No current song, and the remote clients are told.
    std::function<void()> resetCurrentSong;
    // Ends the sounding song at once; the next tick takes the queue's front.
    std::function<void()> stopCurrentSong;
    // Stops a playing radio station and leaves radio mode.
    std::function<void()> stopRadio;
    // The queue-size setting; 0 means no limit.
    std::function<int()> queueSize;
    // Seconds of the song (cached), 0 when they cannot be found.
    std::function<int(const TSongPtr& song)> songDuration;
    std::function<void(const TSongPtr& song)> showMissingFileInfo;
    std::function<bool(const QString& path)> fileExists;
    // The queue's general hint bubble: title, text, picture ("0" none), time in ms.
    std::function<void(const QString& title, const QString& text, const QString& image, int ms)> showHint;
    std::function<QString(const QString& text)> translate;
  };

  // queue: the main queue (not owned), which outlives this object.
  SongAdmission(TMyQueue& queue, Hooks hooks);

  // A pick from the song list or the automatic choice. byMouse is not used. A pick that arrives
  // while one is handled (events pumped inside it) does nothing.
  void QuivSongControlItemSelected(QObject* sender, const TSongPtr& song, bool byMouse);
  // The four checks in order; the refusals show their hints, an admitted guest pick its number.
  bool IsAllowedToAddSong(const TSongPtr& song);
  bool PickInProgress() const { return pickInProgress_; }

 private:
  void pick(const TSongPtr& song);
  // Cuts the player's own song short when a paid pick follows it.
  void skipPlayersSong(int creditBefore);
  QString tr(const QString& text) const;
  void hint(const QString& title, const QString& text, int ms) const;

  TMyQueue& queue_;
  Hooks hooks_;
  bool pickInProgress_ = false;
};
