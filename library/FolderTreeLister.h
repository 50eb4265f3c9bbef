#pragma once
// Lists every folder below an open root listing on threads of its own, for
// the refresh, whose walk reads no tags and so is bound by listing alone. The
// walk reads the tree while it grows, each folder as soon as it is listed, so
// that its own work runs beside the listing. Each folder is opened inside its
// parent's listing (kept open until its last subfolder is opened) and listed
// once: a folder reached again through a link is opened only to learn who it
// is. The tree comes back in the root's entry order whatever thread listed
// what, so the walk that reads it decides which of two paths to one folder
// counts, exactly as a walk on one thread.

#include <sys/types.h>

#include <QString>
#include <atomic>
#include <memory>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "library/FolderListing.h"

class FolderTreeLister {
 public:
  using Identity = std::pair<dev_t, ino_t>;

  struct Node {
    QString name;  // in its parent
    FolderListing listing;
    bool listed =
        false;  // false: it could not be listed (Error() of the listing says why) or was not reached
    bool expanded = false;  // its subfolders are its children; else the folder was listed under another path
    Identity identity{};
    std::vector<std::unique_ptr<Node>> children;  // its subfolders, in its entry order
    std::atomic<bool> done{false};                // the fields above are filled in
  };

  // Starts listing what is below root, which must be listed and stay open
  // while this lives, on threads threads: threads - 1 of its own, and the
  // reader's while it waits. Stops early when stop is set, or when this is
  // let go.
  FolderTreeLister(const FolderListing& root, int threads, const std::atomic<bool>& stop);
  // Waits for its threads.
  ~FolderTreeLister();
  FolderTreeLister(const FolderTreeLister&) = delete;
  FolderTreeLister& operator=(const FolderTreeLister&) = delete;

  // The root's subfolders.
  const std::vector<std::unique_ptr<Node>>& Top() const { return top_; }
  // Waits until node is listed, listing what is queued meanwhile: then what it
  // holds may be read. False when the listing ended first (stopped), and node
  // stays unknown. Asked by one reader thread only.
  bool Await(const Node& node);
  // The node whose children hold what the folder of identity contains; none
  // for the root itself. Asked of a listed node.
  const Node* Expanded(const Identity& identity) const;

 private:
  struct Work;

  std::vector<std::unique_ptr<Node>> top_;
  std::unique_ptr<Work> work_;
  std::vector<std::thread> threads_;
  struct IdentityHash {
    size_t operator()(const Identity& identity) const noexcept {
      return std::hash<ino_t>()(identity.second) * 31 + std::hash<dev_t>()(identity.first);
    }
  };
  // Asked once a folder, under a lock every lister takes: a hash, not a tree
  // whose every level is a miss.
  std::unordered_map<Identity, const Node*, IdentityHash> expanded_;
};
