#include "controls/SongFilings.h"

#include <algorithm>
#include <cstdint>

#include "platform/memory/ZeroedBlock.h"

namespace {
// Linear probing stays short below this fill: 4 of 5 places.
constexpr qsizetype kFillNumerator = 4;
constexpr qsizetype kFillDenominator = 5;
constexpr size_t kSmallest = 16;
// A table is sized in steps of this many places rather than to a power of
// two, which left up to half of a library-sized table (tens of MB) empty.
constexpr size_t kLargeStep = 512;
constexpr size_t kLargeFrom = 4096;
}  // namespace

SongFilings::~SongFilings() { ZeroedBlock::Free(entries_, capacity_ * sizeof(Entry)); }

size_t SongFilings::CapacityFor(qsizetype songs) {
  const auto needed = size_t((songs * kFillDenominator + kFillNumerator - 1) / kFillNumerator);
  const size_t step = needed < kLargeFrom ? kSmallest : kLargeStep;
  return std::max(kSmallest, (needed + step - 1) / step * step);
}

size_t SongFilings::Home(const TSong* song) const {
  // Fibonacci hashing of the address without its always-zero low bits, the
  // product's high bits scaled to the table's size.
  const auto key = std::uint64_t(reinterpret_cast<std::uintptr_t>(song)) >> 4;
  return size_t((static_cast<unsigned __int128>(key * 0x9E3779B97F4A7C15ull) * capacity_) >> 64);
}

size_t SongFilings::Place(const TSong* song) const {
  size_t at = Home(song);
  while (entries_[at].song != nullptr && entries_[at].song != song) at = Next(at);
  return at;
}

SongFiling* SongFilings::Find(const TSong* song) {
  return const_cast<SongFiling*>(std::as_const(*this).Find(song));
}

const SongFiling* SongFilings::Find(const TSong* song) const {
  if (size_ == 0 || song == nullptr) return nullptr;
  const Entry& entry = entries_[Place(song)];
  return entry.song == song ? &entry.filing : nullptr;
}

std::pair<SongFiling*, bool> SongFilings::Insert(const TSong* song) {
  if (capacity_ == 0 || size_ + 1 > qsizetype(capacity_) * kFillNumerator / kFillDenominator)
    Rehash(CapacityFor(std::max(size_ + 1, size_ * 2)));
  Entry& entry = entries_[Place(song)];
  if (entry.song == song) return {&entry.filing, false};
  entry.song = song;
  entry.filing = SongFiling();
  ++size_;
  return {&entry.filing, true};
}

void SongFilings::Erase(const TSong* song) {
  if (size_ == 0 || song == nullptr) return;
  size_t hole = Place(song);
  if (entries_[hole].song != song) return;
  // Later entries of the same probe run move back into the hole, so a search
  // never stops early at a free place (no tombstones).
  for (size_t at = Next(hole); entries_[at].song != nullptr; at = Next(at)) {
    const size_t home = Home(entries_[at].song);
    if (Distance(home, at) >= Distance(hole, at)) {
      entries_[hole] = entries_[at];
      hole = at;
    }
  }
  entries_[hole] = Entry{};
  --size_;
}

void SongFilings::Reserve(qsizetype songs) {
  const size_t capacity = CapacityFor(songs);
  if (capacity > capacity_) Rehash(capacity);
}

void SongFilings::Clear() {
  ZeroedBlock::Free(entries_, capacity_ * sizeof(Entry));
  entries_ = nullptr;
  capacity_ = 0;
  size_ = 0;
}

void SongFilings::Rehash(size_t capacity) {
  // Zeroed memory is a table of free places; a new block is filled from the old one.
  auto* entries = static_cast<Entry*>(ZeroedBlock::Allocate(capacity * sizeof(Entry)));
  Entry* old = entries_;
  const size_t oldCapacity = capacity_;
  entries_ = entries;
  capacity_ = capacity;
  for (size_t i = 0; i < oldCapacity; ++i) {
    if (old[i].song != nullptr) entries_[Place(old[i].song)] = old[i];
  }
  ZeroedBlock::Free(old, oldCapacity * sizeof(Entry));
}
