/*
 * Answers picture lookups from a hash and turns a miss into a queued fetch, all under one mutex. A
 * name moves from waiting_ to fetching_ in TakeWaiting and leaves fetching_ in Put or FetchEnded,
 * so a lookup made during the fetch does not queue it again. No method calls another one here, and
 * none may: the mutex is not recursive.
 */
#include "streaming/thread/SpotifyCoverStore.h"

#include <algorithm>

bool SpotifyCoverStore::Find(const QString& fileName, QImage& picture) {
  std::lock_guard lock(mutex_);
  const auto found = pictures_.constFind(fileName);
  if (found != pictures_.cend()) {
    picture = *found;
    return true;
  }
  if (fileName == fetching_ || std::find(waiting_.begin(), waiting_.end(), fileName) != waiting_.end())
    return false;
  if (static_cast<int>(waiting_.size()) >= kMaxWaiting) waiting_.pop_front();
  waiting_.push_back(fileName);
  return false;
}

QString SpotifyCoverStore::TakeWaiting() {
  std::lock_guard lock(mutex_);
  if (waiting_.empty()) return {};
  fetching_ = std::move(waiting_.front());
  waiting_.pop_front();
  return fetching_;
}

void SpotifyCoverStore::FetchEnded() {
  std::lock_guard lock(mutex_);
  fetching_.clear();
}

bool SpotifyCoverStore::HasWaiting() const {
  std::lock_guard lock(mutex_);
  return !waiting_.empty();
}

void SpotifyCoverStore::Put(const QString& fileName, const QImage& picture) {
  std::lock_guard lock(mutex_);
  // A known name keeps its place and is not pushed again, so pictureOrder_ lists each key of
  // pictures_ once. The eviction relies on that: with 200 kept, a 201st name drops the front one.
  if (!pictures_.contains(fileName)) {
    if (static_cast<int>(pictureOrder_.size()) >= kMaxPictures) {
      pictures_.remove(pictureOrder_.front());
      pictureOrder_.pop_front();
    }
    pictureOrder_.push_back(fileName);
  }
  pictures_.insert(fileName, picture);
  if (fetching_ == fileName) fetching_.clear();
}

void SpotifyCoverStore::Clear() {
  std::lock_guard lock(mutex_);
  pictures_.clear();
  pictureOrder_.clear();
  waiting_.clear();
}

int SpotifyCoverStore::PictureCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(pictures_.size());
}

int SpotifyCoverStore::WaitingCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(waiting_.size());
}
