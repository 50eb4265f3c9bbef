#include "core/SongTextSearch.h"

#include <algorithm>

#include "core/SongSearchRoom.h"
#include "core/TagTextNeedle.h"
#include "core/ThreadShares.h"
#include "platform/memory/MapInPages.h"

namespace {

// Songs found whose room is mapped in at a time: 64 KB of pointers at first,
// at most 1 MB.
constexpr qsizetype kFirstMapIn = 4096;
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
        // Steps grow with what was found, so a search that finds a few songs maps in little.
        const qsizetype step =
            std::min({std::max(kFirstMapIn, found.size()), kMapInStep, found.capacity() - mapped});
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
                     int threads, SongSearchRoom* room) {
  // starts[i]: the number of the first song of list i, counting through all lists.
  std::vector<qsizetype> starts;
  starts.reserve(lists.size() + 1);
  qsizetype total = 0;
  for (const QList<TSongPtr>* songs : lists) {
    starts.push_back(total);
    total += songs->size();
  }
  starts.push_back(total);

  const int parts = ThreadShares::CountFor(total, threads);
  // The first share goes straight into the list returned, with room for all songs:
  // the room made ahead where there is one, each list grown where it is too small.
  std::vector<QList<TSongPtr>> found = room ? room->Take() : std::vector<QList<TSongPtr>>();
  found.resize(static_cast<size_t>(parts));
  found.front().reserve(total);
  TSongPtr* const into = found.front().data();
  ThreadShares::Run(parts, [&](int part) {
    const qsizetype begin = ThreadShares::First(total, part, parts);
    const qsizetype end = ThreadShares::First(total, part + 1, parts);
    QList<TSongPtr>& share = found[size_t(part)];
    if (part > 0) share.reserve(end - begin);
    findInRange(lists, starts, begin, end, needle, share);
    // Its songs are moved after the earlier shares' on the calling thread:
    // the room they go to is brought in here meanwhile, as fresh memory costs
    // a fault a page and, on some virtual machines, as much again at its first
    // touch. Where every earlier song matched (a search that finds most songs,
    // where this counts) they go to the share's own place.
    if (part > 0) BringInPages(into + begin, size_t(share.size()) * sizeof(TSongPtr));
  });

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
