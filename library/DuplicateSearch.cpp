#include "library/DuplicateSearch.h"

#include <QHash>
#include <exception>

#include "platform/log/Log.h"

DuplicateSearch::Key DuplicateSearch::KeyOf(const TSong& song) {
  return {song.GetArtist().toLower(), song.GetTitle().toLower()};
}

bool DuplicateSearch::AreDuplicates(const TSong& a, const TSong& b) {
  return &a != &b && KeyOf(a) == KeyOf(b);
}

QList<TSongPtr> DuplicateSearch::Find(const std::vector<TSongPtr>& songs, std::atomic<int>& handled) {
  const int count = int(songs.size());
  // Groups are numbered from 1 in the order their first member is met; a
  // pair as key keeps "ab"+"c" apart from "a"+"bc".
  QHash<Key, int> groupOfKey;
  groupOfKey.reserve(count);
  std::vector<int> groupOf(count);
  std::vector<int> groupSize(1, 0);
  handled.store(0, std::memory_order_relaxed);
  for (int i = 0; i < count; ++i) {
    int& group = groupOfKey[KeyOf(*songs[i])];
    if (group == 0) {
      group = int(groupSize.size());
      groupSize.push_back(0);
    }
    groupOf[i] = group;
    ++groupSize[group];
    handled.store(i + 1, std::memory_order_relaxed);
  }

  // Each duplicated group gets its place in the list, in group order; a
  // group's first member takes the group's last slot.
  std::vector<int> firstSlot(groupSize.size(), -1);
  int total = 0;
  for (size_t group = 1; group < groupSize.size(); ++group) {
    if (groupSize[group] < 2) continue;
    firstSlot[group] = total;
    total += groupSize[group];
  }
  std::vector<int> filled(groupSize.size(), 0);
  std::vector<int> slotOf(total);
  for (int i = 0; i < count; ++i) {
    const int group = groupOf[i];
    if (firstSlot[group] < 0) continue;
    const int met = filled[group]++;
    const int slot = met == 0 ? firstSlot[group] + groupSize[group] - 1 : firstSlot[group] + met - 1;
    slotOf[slot] = i;
  }
  QList<TSongPtr> found;
  found.reserve(total);
  for (int i : slotOf) found.append(songs[i]);
  return found;
}

DuplicateSearch::DuplicateSearch(std::vector<TSongPtr> songs, std::atomic<int>& searchState,
                                 std::atomic<int>& songsHandled)
    : songs_(std::move(songs)), searchState_(searchState), songsHandled_(songsHandled) {}

DuplicateSearch::~DuplicateSearch() { wait(); }

void DuplicateSearch::FindDups() {
  Log::enterMethod(QStringLiteral("FindDups"));
  try {
    found_ = Find(songs_, songsHandled_);
  } catch (const std::exception& e) {
    found_.clear();
    Log::error(QStringLiteral("Error finding duplicates: ") + QString::fromLocal8Bit(e.what()));
  } catch (...) {
    found_.clear();
    Log::error(QStringLiteral("Error finding duplicates: unknown error"));
  }
  // The copy of the library goes with the thread's work, not with the window.
  songs_.clear();
  searchState_.store(kEnded, std::memory_order_release);
  Log::leaveMethod(QStringLiteral("FindDups"));
}
