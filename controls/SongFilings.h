#pragma once
// Where each song a browse tree holds is filed, found by the song itself: a
// flat table with no allocation per song, which the import fills with a whole
// library at a go (one probe mostly, and for a large library a few huge pages
// instead of a page fault per 4 KB).

#include <QtGlobal>
#include <cstddef>
#include <utility>

class TLibrary;
class TQuivListSubItem;
class TSong;

// Where a held song is filed. All zero bits: nothing yet.
// 24 bytes, so that with its song an entry takes 32: a million songs hold a
// place each.
struct SongFiling {
  int slot = 0;                       // its place in the tree's AllSongs
  quint32 library = 0;                // the Id of the sub-library it is filed in
  TQuivListSubItem* own = nullptr;    // its sub-item there
  TQuivListSubItem* inAll = nullptr;  // its copy in "All", null for none
};
static_assert(sizeof(SongFiling) == 24);

class SongFilings {
 public:
  SongFilings() = default;
  ~SongFilings();
  SongFilings(const SongFilings&) = delete;
  SongFilings& operator=(const SongFilings&) = delete;

  qsizetype Size() const { return size_; }
  // Places the table has room for, held or free: about 5/4 of the songs reserved for.
  size_t Places() const { return capacity_; }
  bool Contains(const TSong* song) const { return Find(song) != nullptr; }
  // The song's filing, or null. A pointer given out stays valid until the next
  // Insert, Erase, Reserve or Clear.
  SongFiling* Find(const TSong* song);
  const SongFiling* Find(const TSong* song) const;
  // The song's filing, made empty when it had none; second says it was made.
  std::pair<SongFiling*, bool> Insert(const TSong* song);
  void Erase(const TSong* song);
  // Starts loading the place of song's entry, so that filing a run of songs
  // waits for their places together instead of one after another.
  void Prefetch(const TSong* song) const {
    if (capacity_ > 0) __builtin_prefetch(&entries_[Home(song)], 1);
  }
  // Room for songs entries in all, so filing them moves nothing.
  void Reserve(qsizetype songs);
  void Clear();

 private:
  struct Entry {
    const TSong* song;  // null: a free place
    SongFiling filing;
  };
  static size_t CapacityFor(qsizetype songs);
  size_t Home(const TSong* song) const;
  // The place after at, the first after the last.
  size_t Next(size_t at) const { return at + 1 == capacity_ ? 0 : at + 1; }
  // Places from from on to reach to, going round past the last.
  size_t Distance(size_t from, size_t to) const { return to >= from ? to - from : to + capacity_ - from; }
  // The entry of song, or the free place where it would go.
  size_t Place(const TSong* song) const;
  void Rehash(size_t capacity);

  Entry* entries_ = nullptr;  // capacity_ of them, zeroed when made
  size_t capacity_ = 0;       // places, or 0
  qsizetype size_ = 0;
};
