/*
 * Finds which files of a folder the library already knows. SetKnown stores known_ under the lock
 * and wakes WaitKnown; after that LookUp reads known_ without the lock on any thread, so it must
 * not be given again. LookUp only searches, while TakeAhead and Compare also take the found songs
 * off the known files, which ties them to the walk's thread and order.
 */
#include "library/RefreshLookup.h"

#include <algorithm>
#include <exception>

#include "library/FolderListing.h"
#include "library/KnownPaths.h"

RefreshLookup::RefreshLookup(const QStringList& masks) : maskOf_(masks) {}

void RefreshLookup::SetKnown(KnownPaths* known) {
  {
    std::lock_guard lock(lock_);
    known_ = known;
    ready_ = true;
  }
  // Notified after the lock is released, so the woken thread need not wait for it again.
  given_.notify_all();
}

void RefreshLookup::WaitKnown() {
  std::unique_lock lock(lock_);
  // Waits on ready_ and not on known_, because none is a valid answer. The test also covers known
  // files given before the wait began, and spurious wake-ups.
  given_.wait(lock, [this] { return ready_; });
}

void RefreshLookup::LookUp(QStringView folder, const FolderListing& listing, FolderKnownSongs& out) const {
  out.found = false;
  if (!known_) return;
  try {
    // The walk's matching: by mask, and by name within a mask.
    struct Match {
      int mask;
      quint32 entry;
    };
    // Each thread keeps its own lists and their memory from folder to folder, so they must be
    // cleared before use.
    thread_local std::vector<Match> matches;
    thread_local std::vector<QStringView> names;
    matches.clear();
    names.clear();
    const std::vector<FolderListing::Entry>& entries = listing.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
      const FolderListing::Entry& entry = entries[i];
      if (entry.kind == FolderListing::Kind::Folder) continue;
      const int mask = maskOf_(entry.name);
      if (mask < 0) continue;
      // One matching name that is no regular file leaves the whole folder to the walk, with found
      // still false.
      if (entry.kind != FolderListing::Kind::RegularFile) return;
      matches.push_back({mask, quint32(i)});
    }
    const auto byMask = [](const Match& a, const Match& b) { return a.mask < b.mask; };
    if (!std::is_sorted(matches.begin(), matches.end(), byMask)) {
      // Stable, so files of the same mask keep the listing's order: entries 0, 1, 2 with masks 1,
      // 0, 1 come out as 1, 0, 2.
      std::stable_sort(matches.begin(), matches.end(), byMask);
    }
    out.media.resize(matches.size());
    for (size_t i = 0; i < matches.size(); ++i) {
      out.media[i] = matches[i].entry;
      // Pushed in step with out.media, so the i-th name, media entry and end all belong to the
      // same file.
      names.push_back(entries[matches[i].entry].name);
    }
    known_->Find(folder, names, out.songs, out.ends);
    out.found = true;
  } catch (const std::exception&) {
    // Out of memory: the walk looks the folder up itself.
    out = FolderKnownSongs();
  }
}

namespace {
// Takes the songs of each file off known: isNew[i] when the i-th file's were
// none or taken already.
void takeFiles(KnownPaths& known, const std::vector<quint32>& songs, const std::vector<quint32>& ends,
               std::vector<char>& isNew) {
  isNew.resize(ends.size());
  quint32 from = 0;
  for (size_t i = 0; i < ends.size(); ++i) {
    // ends[i] is where the i-th file's songs stop and the next file's begin: ends of 2, 2, 5 give
    // the first file songs 0 and 1, the second none, the third 2 to 4.
    isNew[i] = known.TakeFound(std::span<const quint32>(songs.data() + from, ends[i] - from)) ? 0 : 1;
    from = ends[i];
  }
}
}  // namespace

void RefreshLookup::TakeAhead(const FolderKnownSongs& ahead, std::vector<char>& isNew) {
  // Without known files nothing is new: the library's could not be told apart.
  if (!known_) {
    isNew.assign(ahead.media.size(), 0);
    return;
  }
  takeFiles(*known_, ahead.songs, ahead.ends, isNew);
}

void RefreshLookup::Compare(QStringView folder, const FolderListing& listing, std::span<const quint32> media,
                            std::vector<char>& isNew) {
  if (!known_) {
    isNew.assign(media.size(), 0);
    return;
  }
  const std::vector<FolderListing::Entry>& entries = listing.Entries();
  // The names are views into listing's entries, so they are filled afresh for each folder and used
  // only within this call.
  names_.clear();
  for (const quint32 entry : media) names_.push_back(entries[entry].name);
  known_->Find(folder, names_, songs_, ends_);
  takeFiles(*known_, songs_, ends_, isNew);
}
