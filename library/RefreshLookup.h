#pragma once
// A refresh's lookup of the files it finds among the library's known files.
// Once the tree is listed and its folders are in the walk's order, their files
// are looked up on several threads, each a share of the folders; looking up
// changes nothing, and the walk then takes the songs found off folder by
// folder in its own order, so what counts as new and as gone is what a walk
// on one thread finds.

#include <QStringList>
#include <QStringView>
#include <condition_variable>
#include <mutex>
#include <span>
#include <vector>

#include "library/FolderKnownSongs.h"
#include "library/MaskMatcher.h"

class FolderListing;
class KnownPaths;

class RefreshLookup {
 public:
  // Files match masks in their order, as the walk matches them.
  explicit RefreshLookup(const QStringList& masks);

  // The known files, once they are ready; none when they could not be had:
  // then no file is new and none is gone. Given once, on any thread.
  void SetKnown(KnownPaths* known);
  // On the walk's thread: waits until the known files were given.
  void WaitKnown();

  // Once the known files were given, on any thread: the media files of
  // listing (the folder folder), matched as the walk matches them, and their
  // known songs. found stays false when there are none to look up in, or a
  // media name is not a regular file (the walk logs it in its order).
  void LookUp(QStringView folder, const FolderListing& listing, FolderKnownSongs& out) const;

  // On the walk's thread, folder by folder in the walk's order: isNew[i]
  // tells of the i-th of the files looked up, which are taken off the known.
  void TakeAhead(const FolderKnownSongs& ahead, std::vector<char>& isNew);
  // The same for a folder not looked up ahead: isNew[i] tells of the entry
  // media[i] of listing, whose folder is folder.
  void Compare(QStringView folder, const FolderListing& listing, std::span<const quint32> media,
               std::vector<char>& isNew);

 private:
  const MaskMatcher maskOf_;
  std::mutex lock_;  // guards what follows until the known files are given
  std::condition_variable given_;
  KnownPaths* known_ = nullptr;
  bool ready_ = false;
  // The walk's own, for folders it looks up itself.
  std::vector<QStringView> names_;
  std::vector<quint32> songs_;
  std::vector<quint32> ends_;
};
