#pragma once
// Makes one column's ranks (as SongColumnRanks::Of does) on a thread of its
// own for rows just shown, so a first click on that column's header only
// applies them. The ranks come in the order of the rows as they were handed
// over; the caller keeps track of where those rows have gone since.
//
// Threads: Start, Forget and Take from one thread (the window's). The songs'
// tags may be edited meanwhile, as for SongColumnRanks; columns that read
// anything else (the play counts) are not made here.

#include <QCollator>
#include <QList>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/TSong.h"

class QThread;

class ColumnRanksAhead {
 public:
  ColumnRanksAhead();
  ~ColumnRanksAhead();
  ColumnRanksAhead(const ColumnRanksAhead&) = delete;
  ColumnRanksAhead& operator=(const ColumnRanksAhead&) = delete;

  // Starts making column's ranks for songs; what was started before is no longer wanted.
  void Start(QList<TSongPtr> songs, int column, const QCollator& collator);
  // Nothing started before is wanted any more; with a column, only if it was started for that column.
  void Forget(int column = -1);
  // The ranks of the column last started, once made; waits while they are
  // being made or about to be. Nothing when another column was started, or
  // when an unwanted job still holds the thread: the caller makes them
  // itself sooner than it would wait here.
  std::optional<std::vector<int>> Take(int column);

 private:
  struct Job;
  void Work();

  std::mutex mutex_;
  std::condition_variable changed_;
  // The last started job, while wanted; the job waiting for the thread.
  std::shared_ptr<Job> wanted_, next_;
  // Whether the thread is making a job's ranks.
  bool working_ = false;
  bool stopping_ = false;
  std::unique_ptr<QThread> thread_;
};
