#include "library/FolderTreeLister.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

// The shared queue of folders to list. Taken last in, first out: a folder's
// descriptor stays open until its subfolders are opened, and depth first
// keeps few of them open at a time.
struct FolderTreeLister::Work {
  struct Task {
    FolderTreeLister::Node* node;
    const FolderListing* parent;
    // Its listing is let go when the last of its subfolders is opened; none for the root.
    FolderTreeLister::Node* parentNode;
  };

  FolderTreeLister& tree;
  const std::atomic<bool>& stop;
  std::mutex mutex;  // guards tasks and busy
  std::condition_variable waiting;
  // Apart from the queue's lock: taken once a folder, by every thread.
  std::mutex identities;
  std::vector<Task> tasks;
  int busy = 0;

  void queueChildren(const FolderListing& listing, Node* owner, std::vector<std::unique_ptr<Node>>& children) {
    const std::vector<FolderListing::Entry>& entries = listing.Entries();
    children.reserve(size_t(std::count_if(entries.begin(), entries.end(), [](const FolderListing::Entry& entry) {
      return entry.kind == FolderListing::Kind::Folder;
    })));
    for (const FolderListing::Entry& entry : entries) {
      if (entry.kind != FolderListing::Kind::Folder) continue;
      auto child = std::make_unique<Node>();
      child->name = entry.name;
      children.push_back(std::move(child));
    }
    if (owner) owner->unopened.store(int(children.size()), std::memory_order_relaxed);
    std::lock_guard lock(mutex);
    // Pushed backwards, so that the first subfolder is listed first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      tasks.push_back({it->get(), &listing, owner});
    }
    waiting.notify_all();
  }

  void list(const Task& task) {
    Node& node = *task.node;
    node.listed = node.listing.ListIn(*task.parent, node.name);
    if (task.parentNode && task.parentNode->unopened.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      task.parentNode->listing.Release();
    }
    if (!node.listed) return;
    node.identity = {node.listing.Device(), node.listing.Inode()};
    {
      std::lock_guard lock(identities);
      node.expanded = tree.expanded_.Insert(node.identity);
    }
    if (!node.expanded) {
      node.listing.Release();
      return;
    }
    if (!hasFolders(node.listing)) {
      node.listing.Release();
      return;
    }
    queueChildren(node.listing, &node, node.children);
  }

  static bool hasFolders(const FolderListing& listing) {
    for (const FolderListing::Entry& entry : listing.Entries()) {
      if (entry.kind == FolderListing::Kind::Folder) return true;
    }
    return false;
  }

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      waiting.wait(lock, [this] { return stop || !tasks.empty() || busy == 0; });
      if (stop || tasks.empty()) break;
      const Task task = std::move(tasks.back());
      tasks.pop_back();
      ++busy;
      lock.unlock();
      try {
        list(task);
      } catch (const std::exception&) {
        // Left unlisted: the walk reports the folder as not available.
        task.node->listed = false;
      }
      lock.lock();
      // Only the end of all work wakes the others; new work wakes them as it is queued.
      if (--busy == 0 && tasks.empty()) waiting.notify_all();
    }
    waiting.notify_all();
  }
};

FolderTreeLister::FolderTreeLister(const FolderListing& root, int threads, const std::atomic<bool>& stop) {
  // The root itself counts as expanded: a link back to it leads nowhere new.
  expanded_.Insert(Identity{root.Device(), root.Inode()});
  Work work{*this, stop, {}, {}, {}, {}, 0};
  work.queueChildren(root, nullptr, top_);
  std::vector<std::thread> helpers;
  for (int i = 1; i < threads; ++i) helpers.emplace_back([&work] { work.run(); });
  work.run();
  for (std::thread& helper : helpers) helper.join();
  // Listings still open (the walk stopped early) are let go here.
}

FolderTreeLister::~FolderTreeLister() = default;

const FolderTreeLister::Node* FolderTreeLister::Expanded(const Identity& identity) const {
  if (!expandedGathered_) {
    expandedGathered_ = true;
    std::vector<const std::vector<std::unique_ptr<Node>>*> levels{&top_};
    while (!levels.empty()) {
      const std::vector<std::unique_ptr<Node>>& nodes = *levels.back();
      levels.pop_back();
      for (const std::unique_ptr<Node>& node : nodes) {
        if (!node->expanded) continue;
        expandedNodes_.emplace(node->identity, node.get());
        levels.push_back(&node->children);
      }
    }
  }
  const auto found = expandedNodes_.find(identity);
  return found == expandedNodes_.end() ? nullptr : found->second;
}
