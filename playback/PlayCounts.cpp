#include "playback/PlayCounts.h"

#include <algorithm>

#include "platform/log/Log.h"

QString PlayCounts::Format(int count) {
  return QStringLiteral("%1").arg(std::clamp(count, 0, kMaxCount), 5, 10, QLatin1Char('0'));
}

PlayCounts::PlayCounts(List& list) : list_(list) {
  keepRoom();
  rebuildIndex();
}

void PlayCounts::ListRead() {
  keepRoom();
  rebuildIndex();
}

void PlayCounts::keepRoom() {
  if (list_.Count() < capacity_) return;
  capacity_ = list_.Count() + headroom(list_.Count());
  list_.Reserve(capacity_);
}

void PlayCounts::rebuildIndex() {
  index_.clear();
  index_.reserve(list_.Count() + headroom(list_.Count()));
  for (int i = 0; i < list_.Count(); ++i) index_.insert(list_.Strings(i), i);
}

int PlayCounts::IndexOf(const QString& path) {
  // Others (the play-count file's reader, the library's renames) change the list without us: an
  // index that no longer matches it is built again.
  if (index_.size() != list_.Count()) rebuildIndex();
  auto found = index_.constFind(path);
  if (found == index_.cend()) return -1;
  const int index = found.value();
  if (index < list_.Count() && list_.Strings(index) == path) return index;
  rebuildIndex();
  return index_.value(path, -1);
}

int PlayCounts::upperBound(const QString& text, int from) const {
  int low = from;
  int high = list_.Count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (CompareStr(list_.Objects(middle), text) <= 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

int PlayCounts::lowerBound(const QString& text, int end) const {
  int low = 0;
  int high = end;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (CompareStr(list_.Objects(middle), text) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

void PlayCounts::swapEntries(int a, int b) {
  if (a == b) return;
  list_.Exchange(a, b);
  index_[list_.Strings(a)] = a;
  index_[list_.Strings(b)] = b;
}

QString PlayCounts::AddPlay(const QString& path) {
  int index = IndexOf(path);
  if (index < 0) {
    // A new entry goes in at the end and climbs over each run of higher counts by trading places
    // with the run's first entry: one swap per distinct count above it, no shifting.
    const QString first = Format(1);
    keepRoom();
    list_.AddObject(path, first);
    index = list_.Count() - 1;
    index_.insert(path, index);
    while (index > 0 && CompareStr(list_.Objects(index - 1), first) > 0) {
      const int runStart = lowerBound(list_.Objects(index - 1), index);
      list_.Exchange(runStart, index);
      index_[list_.Strings(index)] = index;
      index = runStart;
    }
    index_[path] = index;
    return first;
  }

  bool ok = false;
  const QString old = list_.Objects(index);
  const int count = old.toInt(&ok);
  if (!ok || old.size() != 5 || count < 0) {
    Log::error(QStringLiteral("ERROR changing usage count for song <") + path +
               QStringLiteral("> unreadable count <") + old + QStringLiteral(">"));
    // Rare: put the entry back in its place by a full sort.
    list_.SetObject(index, Format(1));
    list_.CustomSort([](const List& l, int a, int b) { return CompareStr(l.Objects(a), l.Objects(b)); });
    rebuildIndex();
    return Format(1);
  }
  const QString next = Format(count + 1);
  if (next != old) {
    // The entry trades places with the last one of its count; the raised count then sits just
    // before the next higher run, so the order holds.
    const int runEnd = upperBound(old, index) - 1;
    swapEntries(index, runEnd);
    index = runEnd;
  }
  list_.SetObject(index, next);
  return next;
}
