#include "core/CompanionFolderCache.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>

namespace {
// Over the cap, the folders listed longest ago go first, one whole folder at a
// time. A folder counts as one name more than it holds, so that empty ones are
// bounded too.
qint64 cost(const CompanionFolderCache::Listing& listing) { return listing.size() + 1; }
}  // namespace

CompanionFolderCache& CompanionFolderCache::instance() {
  static CompanionFolderCache cache;
  return cache;
}

CompanionFolderCache::Listing CompanionFolderCache::listFolder(const QString& folder) {
  Listing listing;
  // Every kind of entry: one that is no regular file is found too, so that it
  // can be passed over with a word in the log rather than silently.
  QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (entries.hasNext()) {
    entries.next();
    const QString name = entries.fileName();
    listing[name.toCaseFolded()].append(name);
  }
  return listing;
}

qint64 CompanionFolderCache::changedAt(const QString& folder) {
  // Adding, removing or renaming an entry changes its folder's time.
  const QFileInfo info(folder);
  return info.exists() ? info.lastModified().toMSecsSinceEpoch() : kNoFolder;
}

std::shared_ptr<const CompanionFolderCache::Listing> CompanionFolderCache::ListingOf(const QString& folder) {
  CompanionFolderCache& cache = instance();
  const qint64 changed = changedAt(folder);
  // A folder that is not there has nothing to find; a whole missing disk would
  // otherwise fill the cache with empty listings.
  if (changed == kNoFolder) {
    static const auto none = std::make_shared<const Listing>();
    return none;
  }
  {
    const std::lock_guard<std::mutex> guard(cache.lock_);
    const auto known = cache.listings_.constFind(folder);
    if (known != cache.listings_.cend() && known->changedAt == changed) return known->names;
    ++cache.listingsMade_;
  }
  auto listing = std::make_shared<const Listing>(listFolder(folder));
  const std::lock_guard<std::mutex> guard(cache.lock_);
  auto known = cache.listings_.find(folder);
  if (known != cache.listings_.end()) {
    // Another thread may have listed the folder meanwhile: the first listing stays.
    if (known->changedAt == changed) return known->names;
    cache.cachedNames_ += cost(*listing) - cost(*known->names);
    *known = Cached{listing, changed};
    return listing;
  }
  while (!cache.listedOrder_.isEmpty() && cache.cachedNames_ + cost(*listing) > cache.maxNames_) {
    const Cached dropped = cache.listings_.take(cache.listedOrder_.dequeue());
    if (dropped.names) cache.cachedNames_ -= cost(*dropped.names);
  }
  cache.listings_.insert(folder, Cached{listing, changed});
  cache.listedOrder_.enqueue(folder);
  cache.cachedNames_ += cost(*listing);
  return listing;
}

void CompanionFolderCache::Forget() {
  CompanionFolderCache& cache = instance();
  const std::lock_guard<std::mutex> guard(cache.lock_);
  cache.listings_.clear();
  cache.listedOrder_.clear();
  cache.cachedNames_ = 0;
}

bool CompanionFolderCache::FirstRefusalOf(const QString& path) {
  CompanionFolderCache& cache = instance();
  const std::lock_guard<std::mutex> guard(cache.lock_);
  if (cache.refusals_.contains(path)) return false;
  cache.refusals_.insert(path);
  return true;
}

int CompanionFolderCache::ListingsMade() {
  CompanionFolderCache& cache = instance();
  const std::lock_guard<std::mutex> guard(cache.lock_);
  return cache.listingsMade_;
}

int CompanionFolderCache::KeptListings() {
  CompanionFolderCache& cache = instance();
  const std::lock_guard<std::mutex> guard(cache.lock_);
  return int(cache.listings_.size());
}

void CompanionFolderCache::ResetForTest() {
  Forget();
  CompanionFolderCache& cache = instance();
  const std::lock_guard<std::mutex> guard(cache.lock_);
  cache.refusals_.clear();
  cache.listingsMade_ = 0;
  cache.maxNames_ = kMaxNames;
}

void CompanionFolderCache::SetNameCapForTest(qint64 names) {
  CompanionFolderCache& cache = instance();
  const std::lock_guard<std::mutex> guard(cache.lock_);
  cache.maxNames_ = names;
}
