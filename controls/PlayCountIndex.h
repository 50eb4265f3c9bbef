#pragma once
// The play counts a song list shows, found by path through a hash index over
// the main window's play-count list (path -> five-digit count text), so a
// paint never walks a list of tens of thousands of entries. Paths compare
// case-sensitively.
//
// The index is keyed by the hash of a path's UTF-8, the form a song keeps its
// file name in, so a song is looked up from its stored bytes with no path
// text made. A long list is indexed by several threads.
//
// The list is not owned and may change behind the index: an entry found is
// checked against the list, and any doubt rebuilds the index.

#include <QString>
#include <QtGlobal>
#include <memory>
#include <string>

#include "core/TSong.h"
#include "core/TStringListEx.h"

class PlayCountIndex {
 public:
  using List = TStringListEx<QString>;

  // SongEntry's answer when the list changed since the index was made.
  static constexpr int kStale = -2;

  // nullptr: no play counts.
  void SetList(const List* list);
  const List* GetList() const { return list_; }
  // The list changed in a way the index cannot see (an entry replaced by another).
  void Invalidate() { valid_ = false; }

  // The play count of the file: 0 when it is not listed; the count text read as
  // a number (leading zeros dropped, unreadable text as 0).
  int CountOf(const QString& path);
  // The count text stored for the file; false when it is not listed.
  bool TextOf(const QString& path, QString& text);

  // For a whole song list asked on several threads at once: Prepare on the
  // list's thread, then SongEntry and EntryText from any thread while the
  // list stays as it is. Prepare rebuilds an index the list has outgrown;
  // after a kStale answer, Invalidate and Prepare again. False: no list.
  bool Prepare();
  // The list's entry for the song's file, -1 when it is not listed, kStale
  // (see above). scratch is the calling thread's own, reused row to row.
  int SongEntry(const TSong& song, std::string& scratch) const;
  // SongEntry for each of count songs into entries, the memory of a few rows
  // asked for at once rather than waited for row by row.
  void SongEntries(const TSongPtr* songs, qsizetype count, int* entries) const;
  const QString& EntryText(int entry) const { return list_->Objects(entry); }

 private:
  // One place of the open-addressed table: the high half of the path's hash
  // (the low bits choose the first place) and its entry, -1 when free.
  struct Slot {
    quint32 tag;
    qint32 entry;
  };
  void Rebuild();
  // Places the entries whose first place lies in region; false when the region is full.
  bool PlaceRegion(int region);
  // Walks the places from the hash's first on: the entry whose path same(entry)
  // accepts, -1 when none, kStale when only an entry of another path had the hash.
  template <typename Same>
  int Find(quint64 hash, const Same& same) const;
  // The entry of the path, -1 when none.
  int indexOf(const QString& path);

  const List* list_ = nullptr;
  // Kept from build to build, so a rebuild reuses memory already mapped in.
  std::unique_ptr<Slot[]> slots_;
  quint64 places_ = 0, placesRoom_ = 0;
  // The table is cut into regions, one a thread as it is built; a place's
  // next is within its region.
  quint64 regionSize_ = 0;
  // Each entry's full hash as indexed.
  std::unique_ptr<quint64[]> entryHashes_;
  size_t entryHashesRoom_ = 0;
  std::string scratch_;
  int indexedCount_ = -1;
  bool valid_ = false;
};
