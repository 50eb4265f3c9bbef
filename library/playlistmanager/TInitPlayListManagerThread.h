#pragma once
// The fill of the playlist manager's library view: sorts a copy of the
// library's song list by one column on its own thread, so the window stays
// responsive while 100,000 songs are ordered. It works only on what it was
// given and never touches a widget or the player; the panel takes its result
// on the GUI thread once it is done.

#include <QList>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <vector>

#include "core/TSong.h"
#include "library/SongTableModel.h"

class TInitPlayListManagerThread : public QThread {
  Q_OBJECT
 public:
  static constexpr int kRunning = 9999;
  static constexpr int kStopAsked = -1;
  static constexpr int kFinished = 0;

  // songs: the library's songs taken on the GUI thread. columnTexts: the sort
  // column's texts in the order of songs where they cannot be read from the
  // songs on this thread (the popularity column); empty otherwise.
  TInitPlayListManagerThread(std::vector<TSongPtr> songs, int sortColumn, bool sortDescending,
                             QStringList columnTexts = {});
  // The owner stops and waits for a running fill before it lets go.
  ~TInitPlayListManagerThread() override;

  // Asks a running fill to end early.
  void Stop();
  // run() has begun and not yet ended.
  bool IsRunning() const;
  // run() has ended, by finishing or by being stopped.
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  // Whether the result holds every song (the fill was not stopped).
  bool IsComplete() const { return IsDone() && complete_; }
  // Songs handled so far, for the progress bar.
  int HandledCount() const { return handled_.load(std::memory_order_relaxed); }
  int SongCount() const { return int(songs_.size()); }
  int SortColumn() const { return sortColumn_; }
  bool SortDescending() const { return sortDescending_; }

  // Once IsComplete: the sorted songs and the sort column's ranks in the same order.
  QList<TSongPtr> TakeSortedSongs() { return std::move(sorted_); }
  SongTableModel::SortRanks TakeSortRanks() { return std::move(sortedRanks_); }

 protected:
  void run() override;

 private:
  bool StopAsked() const { return state_.load() != kRunning; }

  const std::vector<TSongPtr> songs_;
  const int sortColumn_;
  const bool sortDescending_;
  const QStringList columnTexts_;

  std::atomic<int> state_{kFinished};
  std::atomic<bool> stopAsked_{false};
  std::atomic<bool> done_{false};
  std::atomic<int> handled_{0};
  bool complete_ = false;
  QList<TSongPtr> sorted_;
  SongTableModel::SortRanks sortedRanks_;
};
