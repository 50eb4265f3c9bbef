#include "core/SongTextSearch.h"

#include <QThread>
#include <algorithm>
#include <exception>
#include <thread>

#include "core/TagTextNeedle.h"
#include "platform/memory/MapInPages.h"

namespace {

// Below this many songs per thread, starting a thread (tens of microseconds)
// costs more than the songs it would take off the others (tens of
// nanoseconds each).
constexpr qsizetype kSongsPerThread = 32768;
constexpr qsizetype kMostThreads = 64;
// Songs found whose room is mapped in at a time: 1 MB of pointers.
constexpr qsizetype kMapInStep = 65536;

// One thread's share: the songs numbered begin..end-1 counting through all lists.
// found has room for all of them; its pages are mapped in a step ahead of the
// writes, as fresh pages faulted in one at a time cost more than the search.
void findInRange(const std::vector<const QList<TSongPtr>*>& lists, const std::vector<qsizetype>& starts,
                 qsizetype begin, qsizetype end, const TagTextNeedle& needle, QList<TSongPtr>& found) {
  if (begin >= end) return;
  qsizetype mapped = found.size();
  // The list holding song number begin: the last one starting at or before it.
  size_t list = size_t(std::upper_bound(starts.begin(), starts.end(), begin) - starts.begin()) - 1;
  qsizetype index = begin - starts[list];
  for (qsizetype left = end - begin; left > 0; ++list, index = 0) {
    const QList<TSongPtr>& songs = *lists[list];
    const qsizetype stop = std::min(songs.size(), index + left);
    left -= stop - index;
    for (; index < stop; ++index) {
      if (!songs[index]->TagTextsContain(needle)) continue;
      if (found.size() == mapped) {
        const qsizetype step = std::min(kMapInStep, found.capacity() - mapped);
        MapInPages(found.data() + mapped, size_t(step) * sizeof(TSongPtr));
        mapped += step;
      }
      found.append(songs[index]);
    }
  }
}

}  // namespace

namespace SongTextSearch {

QList<TSongPtr> Find(const std::vector<const QList<TSongPtr>*>& lists, const TagTextNeedle& needle,
                     int threads) {
  // starts[i]: the number of the first song of list i, counting through all lists.
  std::vector<qsizetype> starts;
  starts.reserve(lists.size() + 1);
  qsizetype total = 0;
  for (const QList<TSongPtr>* songs : lists) {
    starts.push_back(total);
    total += songs->size();
  }
  starts.push_back(total);

  const qsizetype wanted = threads > 0
                               ? std::min<qsizetype>(threads, total)
                               : std::min<qsizetype>(QThread::idealThreadCount(), total / kSongsPerThread);
  const int parts = int(std::clamp<qsizetype>(wanted, 1, kMostThreads));
  // The first share goes straight into the list returned, with room for all songs.
  std::vector<QList<TSongPtr>> found(static_cast<size_t>(parts));
  std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
  const auto search = [&](int part) {
    try {
      const qsizetype begin = total * part / parts, end = total * (part + 1) / parts;
      QList<TSongPtr>& into = found[size_t(part)];
      into.reserve(part == 0 ? total : end - begin);
      findInRange(lists, starts, begin, end, needle, into);
    } catch (...) {
      failures[size_t(part)] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(size_t(parts - 1));
  for (int part = 1; part < parts; ++part) helpers.emplace_back(search, part);
  search(0);
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }

  qsizetype matches = 0;
  for (const QList<TSongPtr>& part : found) matches += part.size();
  // The other shares' songs follow the first's, moved, not copied: no song's
  // count is touched again.
  QList<TSongPtr> songs = std::move(found.front());
  MapInPages(songs.data() + songs.size(), size_t(matches - songs.size()) * sizeof(TSongPtr));
  for (size_t part = 1; part < found.size(); ++part) songs.append(std::move(found[part]));
  // The room beyond the songs found goes back.
  songs.squeeze();
  return songs;
}

}  // namespace SongTextSearch
