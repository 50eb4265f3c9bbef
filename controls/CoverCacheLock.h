#pragma once
// Holds the cover cache's lock for one scope. The cover-preloading thread
// waits on the same lock, so it must come free on every way out, an
// exception from the cache included.

#include "controls/CoverCache.h"

class CoverCacheLock {
 public:
  explicit CoverCacheLock(CoverCache& cache) : cache_(cache) { cache_.Lock(); }
  ~CoverCacheLock() { cache_.Unlock(); }
  CoverCacheLock(const CoverCacheLock&) = delete;
  CoverCacheLock& operator=(const CoverCacheLock&) = delete;

 private:
  CoverCache& cache_;
};
