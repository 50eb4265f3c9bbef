#pragma once
// Lists every folder below an open root listing on several threads, for the
// refresh, whose walk reads no tags and so is bound by listing alone. Each
// folder is opened inside its parent's listing (kept open until its last
// subfolder is opened) and listed once: a folder reached again through a link
// is opened only to learn who it is. The tree comes back in the root's
// entry order whatever thread listed what, so the walk that reads it decides
// which of two paths to one folder counts, exactly as a walk on one thread.

#include <sys/types.h>

#include <QStringView>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "library/FolderIdentities.h"
#include "library/FolderListing.h"

class FolderTreeLister {
 public:
  using Identity = std::pair<dev_t, ino_t>;

  struct Node {
    QStringView name;  // in its parent's listing
    FolderListing listing;
    bool listed = false;    // false: it could not be listed (Error() of the listing says why) or was not reached
    bool expanded = false;  // its subfolders are its children; else the folder was listed under another path
    Identity identity{};
    std::vector<std::unique_ptr<Node>> children;  // its subfolders, in its entry order
    std::atomic<int> unopened{0};                 // while listing: its subfolders not yet opened in it
  };

  // Lists what is below root, which must be listed and still open, on threads
  // threads (the caller's among them). Stops early when stop is set.
  FolderTreeLister(const FolderListing& root, int threads, const std::atomic<bool>& stop);
  ~FolderTreeLister();
  FolderTreeLister(const FolderTreeLister&) = delete;
  FolderTreeLister& operator=(const FolderTreeLister&) = delete;

  // How many folders were listed once each, the root among them.
  size_t Folders() const { return expanded_.Count(); }
  // The root's subfolders.
  const std::vector<std::unique_ptr<Node>>& Top() const { return top_; }
  // The node whose children hold what the folder of identity contains; none
  // for the root itself. Asked only of a folder reached twice.
  const Node* Expanded(const Identity& identity) const;

 private:
  struct Work;

  std::vector<std::unique_ptr<Node>> top_;
  // Asked once a folder, under a lock every lister takes.
  FolderIdentities expanded_;
  // The expanded nodes by identity, gathered when a folder reached twice is
  // first asked for.
  struct IdentityHash {
    size_t operator()(const Identity& identity) const noexcept {
      return std::hash<ino_t>()(identity.second) * 31 + std::hash<dev_t>()(identity.first);
    }
  };
  mutable std::unordered_map<Identity, const Node*, IdentityHash> expandedNodes_;
  mutable bool expandedGathered_ = false;
};
