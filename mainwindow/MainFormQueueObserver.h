#pragma once
// The main window following the main queue: every change goes to the remote clients and the
// screensaver's copy. Attached for its whole life; it goes before the queue.

#include "playback/PlayQueueObserver.h"

class PlayQueue;
class TMainForm;

class MainFormQueueObserver : public PlayQueueObserver {
 public:
  MainFormQueueObserver(TMainForm& form, PlayQueue& queue);
  ~MainFormQueueObserver() override;
  MainFormQueueObserver(const MainFormQueueObserver&) = delete;
  MainFormQueueObserver& operator=(const MainFormQueueObserver&) = delete;

 private:
  void QueueChanged(const QList<TSongPtr>& songs) override;
  // The rest is the queue view's business.
  void SongQueued(int, const TSongPtr&) override {}
  void SongUnqueued(int) override {}
  void QueuedCleared() override {}
  void FrontSongTaken(const TSongPtr&) override {}
  void PickRefusedForCredit() override {}
  void PickAnnounced(const QString&, const TSongPtr&, int) override {}
  void CreditShownChanged() override {}
  bool HoldsAdmission() override { return false; }
  void QueueGone() override { queue_ = nullptr; }

  TMainForm& form_;
  PlayQueue* queue_;
};
