#pragma once
// Told of every change of the play queue: its views (painting, the skip menu, the hint bubble)
// and the main window (remote clients, the screensaver's copy). Calls come on the thread that
// changed the queue (the GUI thread but for a library scan's removals) with the queue lock held;
// none may delete the observer or the queue.

#include <QList>
#include <QString>

#include "core/TSong.h"

class PlayQueueObserver {
 public:
  virtual ~PlayQueueObserver() = default;

  // After every change of the lists: songs are the queued, then the ready, then the pending
  // songs, each once, valid only during the call.
  virtual void QueueChanged(const QList<TSongPtr>& songs) = 0;
  // The queued list gained song at index, lost the song at index, or was emptied.
  virtual void SongQueued(int index, const TSongPtr& song) = 0;
  virtual void SongUnqueued(int index) = 0;
  virtual void QueuedCleared() = 0;
  // The front song was taken to be played.
  virtual void FrontSongTaken(const TSongPtr& song) = 0;
  // A guest pick came to its admission with no credit left and was dropped.
  virtual void PickRefusedForCredit() = 0;
  // A guest pick was let in: text names its place in the queue.
  virtual void PickAnnounced(const QString& text, const TSongPtr& song, int ms) = 0;
  // The credit count or credit mode changed.
  virtual void CreditShownChanged() = 0;
  // While any observer answers true no ready song is admitted (a view that stands still or is
  // being updated shows no new arrivals).
  virtual bool HoldsAdmission() = 0;
  // The queue is being destroyed: the observer must not reach it any more.
  virtual void QueueGone() = 0;
};
