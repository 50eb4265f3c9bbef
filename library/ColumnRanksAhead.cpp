/*
 * Runs one worker thread, made at the first start and kept until destruction. Jobs reach it
 * through next_, while wanted_ marks the job whose ranks may still be collected; both are guarded
 * by the mutex. A newer start replaces both, so a waiting job is dropped and one already being
 * made runs on with its ranks discarded.
 */
#include "library/ColumnRanksAhead.h"

#include <QThread>
#include <exception>

#include "library/SongColumnRanks.h"

struct ColumnRanksAhead::Job {
  Job(QList<TSongPtr> rows, int rankedColumn, QCollator own)
      : songs(std::move(rows)), column(rankedColumn), collator(std::move(own)) {}
  QList<TSongPtr> songs;
  int column;
  QCollator collator;
  bool done = false;
  std::vector<int> ranks;
};

ColumnRanksAhead::ColumnRanksAhead() = default;

// A job in progress is not interrupted: the wait lasts until its ranks are made and the loop sees
// the stop flag.
ColumnRanksAhead::~ColumnRanksAhead() {
  if (!thread_) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    next_.reset();
  }
  changed_.notify_all();
  thread_->wait();
}

void ColumnRanksAhead::Start(QList<TSongPtr> songs, int column, const QCollator& collator) {
  // A collator of the job's own: copies share their state, which its first use sets up.
  QCollator own(collator.locale());
  own.setCaseSensitivity(collator.caseSensitivity());
  own.setNumericMode(collator.numericMode());
  own.setIgnorePunctuation(collator.ignorePunctuation());
  auto job = std::make_shared<Job>(std::move(songs), column, std::move(own));
  {
    const std::lock_guard lock(mutex_);
    wanted_ = job;
    next_ = std::move(job);
  }
  changed_.notify_all();
  if (!thread_) {
    // The notification above may come before the thread exists; nothing is lost, as Work tests
    // next_ before it sleeps.
    thread_.reset(QThread::create([this] { Work(); }));
    thread_->start();
  }
}

void ColumnRanksAhead::Forget(int column) {
  const std::lock_guard lock(mutex_);
  if (!wanted_ || (column >= 0 && wanted_->column != column)) return;
  wanted_.reset();
  next_.reset();
}

std::optional<std::vector<int>> ColumnRanksAhead::Take(int column) {
  std::unique_lock lock(mutex_);
  if (!wanted_ || wanted_->column != column) return std::nullopt;
  const std::shared_ptr<Job> job = std::move(wanted_);
  // The worker is still busy with an older job. If column 2 is being made when column 5 is
  // started, Take(5) withdraws that job and returns nothing.
  if (next_ == job && working_) {
    next_.reset();
    return std::nullopt;
  }
  changed_.wait(lock, [&job] { return job->done; });
  // Ranks that failed to be made arrive as an empty vector, not as nullopt.
  return std::move(job->ranks);
}

void ColumnRanksAhead::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || next_; });
    if (stopping_) return;
    const std::shared_ptr<Job> job = std::move(next_);
    working_ = true;
    // Ranking runs unlocked, so Start and Forget need not wait for it.
    lock.unlock();
    std::vector<int> ranks;
    try {
      ranks = SongColumnRanks::Of(job->songs, job->column, nullptr, job->collator);
    } catch (const std::exception&) {
      // No ranks: whoever takes them makes them itself.
      ranks.clear();
    }
    // The rows are let go of here: the table may have dropped its own share meanwhile.
    job->songs = QList<TSongPtr>();
    lock.lock();
    job->ranks = std::move(ranks);
    job->done = true;
    working_ = false;
    changed_.notify_all();
  }
}
