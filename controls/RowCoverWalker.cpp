#include "controls/RowCoverWalker.h"

#include <exception>

#include "controls/CoverCache.h"
#include "controls/CoverCacheLock.h"
#include "core/ProcessValues.h"
#include "platform/log/Log.h"

RowCoverWalker::RowCoverWalker(QObject* parent) : QThread(parent) {}

RowCoverWalker::~RowCoverWalker() { Stop(); }

bool RowCoverWalker::Queue(Walk walk) {
  if (!walk.covers || walk.size <= 0) return false;
  {
    const std::lock_guard lock(mutex_);
    if (int(queued_.size()) >= kMaxQueuedWalks) return false;
    queued_.push_back(std::move(walk));
  }
  if (!isRunning()) start(QThread::LowPriority);
  wake_.notify_one();
  return true;
}

void RowCoverWalker::DropBefore(quint64 listing) {
  const std::lock_guard lock(mutex_);
  shownListing_ = listing;
  std::erase_if(queued_, [listing](const Walk& walk) { return walk.listing < listing; });
}

QList<RowCoverWalker::Walk> RowCoverWalker::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  requestInterruption();  // for those who watch the thread
  wake_.notify_all();
  wait();
  const std::lock_guard lock(mutex_);
  QList<Walk> left;
  if (current_) left.append(std::move(*current_));
  current_.reset();
  for (Walk& waiting : queued_) left.append(std::move(waiting));
  queued_.clear();
  stopping_ = false;
  return left;
}

void RowCoverWalker::run() {
  for (;;) {
    Walk next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
      if (stopping_) return;
      current_ = std::move(queued_.front());
      queued_.pop_front();
      next = *current_;  // the song list is shared, not copied
    }
    if (!walk(next)) return;  // stopped: the walk stays with current_ for Stop
    {
      const std::lock_guard lock(mutex_);
      current_.reset();
    }
    emit Walked(next.listing, next.row);
  }
}

bool RowCoverWalker::walk(const Walk& walk) {
  const bool category = walk.kind == Walk::Kind::kCategory;
  bool found = false;
  try {
    for (const TSongPtr& song : walk.songs) {
      if (stopping_ || ApplicationClosing) return false;
      if (walk.listing < shownListing_) return true;  // nobody shows its row any more
      if (!song) continue;
      // One song at a time, so the window's painting waits for one song at most.
      CoverCacheLock lock(*walk.covers);
      // Asking renders and caches the cover, and marks a song that has one.
      if (!category || !song->CoverCached) walk.covers->GetCover(song, walk.size);
      if (song->CoverCached) {
        found = true;
        break;
      }
    }
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Error finding first cover: ") + QString::fromUtf8(error.what()));
  }
  if (category && !found)
    Log::message(QStringLiteral("WARNING: No covers found for category <%1>").arg(walk.category));
  return true;
}
