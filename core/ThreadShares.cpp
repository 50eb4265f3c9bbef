#include "core/ThreadShares.h"

#include <QThread>
#include <algorithm>

namespace {

// Below this many items a share, starting a thread (tens of microseconds)
// costs more than the items it takes off the others (tens of nanoseconds
// each, for a song).
constexpr qsizetype kItemsPerThread = 32768;
constexpr qsizetype kMostThreads = 64;

}  // namespace

namespace ThreadShares {

int CountFor(qsizetype items, int requested) {
  const qsizetype wanted = requested > 0
                               ? std::min<qsizetype>(requested, items)
                               : std::min<qsizetype>(QThread::idealThreadCount(), items / kItemsPerThread);
  return int(std::clamp<qsizetype>(wanted, 1, kMostThreads));
}

}  // namespace ThreadShares
