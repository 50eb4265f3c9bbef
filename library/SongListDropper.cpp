/*
 * Releases long song lists on one worker thread. Drop queues a list under the mutex and starts the
 * worker when first needed. Work takes the whole queue at once and frees it unlocked.
 */
#include "library/SongListDropper.h"

#include <QThread>

#include "core/SongListRelease.h"

namespace {

// Below this many songs the drop costs less than handing it over.
constexpr qsizetype kShortList = 4096;

}  // namespace

SongListDropper::SongListDropper() = default;

SongListDropper::~SongListDropper() {
  if (!thread_) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_->wait();
}

void SongListDropper::Drop(QList<TSongPtr>& songs) {
  // Letting go of a list whose data is shared only lowers a count, whatever its length.
  if (songs.size() < kShortList || !songs.isDetached()) {
    songs = QList<TSongPtr>();
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    queued_.push_back(std::move(songs));
  }
  songs = QList<TSongPtr>();
  changed_.notify_all();
  if (!thread_) {
    thread_.reset(QThread::create([this] { Work(); }));
    thread_->start();
  }
}

void SongListDropper::WaitUntilDropped() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queued_.empty() && !busy_; });
}

void SongListDropper::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
    // Stopping counts only once the queue is empty, so lists still queued are released first.
    if (queued_.empty()) return;
    std::vector<QList<TSongPtr>> lists;
    lists.swap(queued_);
    // Set in the same lock as the swap, or WaitUntilDropped could return mid-release.
    busy_ = true;
    lock.unlock();
    // One thread: helpers started here would take the cores from the window's work.
    for (QList<TSongPtr>& songs : lists) SongListRelease::Release(songs, 1);
    lists.clear();
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}
