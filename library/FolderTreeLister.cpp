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
    // The parent is let go when the last of its subfolders is opened.
    std::shared_ptr<std::atomic<int>> parentUsers;
    FolderTreeLister::Node* parentNode;
  };

  Work(FolderTreeLister& owner, const std::atomic<bool>& stopWanted) : tree(owner), stop(stopWanted) {}

  FolderTreeLister& tree;
  const std::atomic<bool>& stop;
  std::atomic<bool> abandoned{false};  // the tree is let go: no more listing
  std::mutex mutex;                    // guards tasks, busy and the reader's waits
  std::condition_variable waiting;
  // Apart from the queue's lock: taken once a folder, by every thread.
  mutable std::mutex identities;
  std::vector<Task> tasks;
  int busy = 0;
  // The reader waits for a node: a listed node wakes it only then.
  std::atomic<bool> readerWaiting{false};
  std::condition_variable listed;

  bool ending() const { return stop || abandoned; }

  void queueChildren(const FolderListing& listing, Node* owner,
                     std::vector<std::unique_ptr<Node>>& children) {
    for (const FolderListing::Entry& entry : listing.Entries()) {
      if (entry.kind != FolderListing::Kind::Folder) continue;
      auto child = std::make_unique<Node>();
      child->name = entry.name.toString();
      children.push_back(std::move(child));
    }
    auto users = std::make_shared<std::atomic<int>>(int(children.size()));
    std::lock_guard lock(mutex);
    // Pushed backwards, so that the first subfolder is listed first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      tasks.push_back({it->get(), &listing, users, owner});
    }
    waiting.notify_all();
  }

  void list(const Task& task) {
    Node& node = *task.node;
    node.listed = node.listing.ListIn(*task.parent, node.name);
    if (task.parentNode && task.parentUsers->fetch_sub(1, std::memory_order_acq_rel) == 1) {
      task.parentNode->listing.Release();
    }
    if (!node.listed) return;
    node.identity = {node.listing.Device(), node.listing.Inode()};
    {
      std::lock_guard lock(identities);
      node.expanded = tree.expanded_.emplace(node.identity, &node).second;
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

  // Marks node listed and wakes the reader if it waits.
  void finished(Node& node) {
    node.done.store(true);
    if (readerWaiting.load()) {
      std::lock_guard lock(mutex);
      listed.notify_all();
    }
  }

  // Lists the task on top of the queue, which must hold one; called and
  // returning with the lock held.
  void listNext(std::unique_lock<std::mutex>& lock) {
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
    finished(*task.node);
    lock.lock();
    // Only the end of all work wakes the others; new work wakes them as it is queued.
    if (--busy == 0 && tasks.empty()) {
      waiting.notify_all();
      listed.notify_all();
    }
  }

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      waiting.wait(lock, [this] { return ending() || !tasks.empty() || busy == 0; });
      if (ending() || tasks.empty()) break;
      listNext(lock);
    }
    waiting.notify_all();
  }

  // The reader's wait for node: it lists what is queued meanwhile, so that a
  // walk on as many threads as there are cores keeps them all busy.
  bool await(const Node& node) {
    std::unique_lock lock(mutex);
    for (;;) {
      if (node.done.load()) return true;
      if (ending()) return false;
      if (!tasks.empty()) {
        listNext(lock);
        continue;
      }
      if (busy == 0) return false;  // nothing left that could list it
      readerWaiting.store(true);
      listed.wait(lock, [&] { return node.done.load() || ending() || !tasks.empty() || busy == 0; });
      readerWaiting.store(false);
    }
  }
};

FolderTreeLister::FolderTreeLister(const FolderListing& root, int threads, const std::atomic<bool>& stop)
    : work_(std::make_unique<Work>(*this, stop)) {
  // The root itself counts as expanded: a link back to it leads nowhere new.
  expanded_.emplace(Identity{root.Device(), root.Inode()}, nullptr);
  work_->queueChildren(root, nullptr, top_);
  threads_.reserve(size_t(std::max(threads - 1, 0)));
  try {
    for (int i = 1; i < threads; ++i) threads_.emplace_back([work = work_.get()] { work->run(); });
  } catch (const std::exception&) {
    // Fewer threads than asked: the reader lists what they would have.
  }
}

FolderTreeLister::~FolderTreeLister() {
  {
    std::lock_guard lock(work_->mutex);
    work_->abandoned = true;
    work_->waiting.notify_all();
  }
  for (std::thread& thread : threads_) thread.join();
  // Listings still open (the walk stopped early) are let go here.
}

bool FolderTreeLister::Await(const Node& node) { return node.done.load() || work_->await(node); }

const FolderTreeLister::Node* FolderTreeLister::Expanded(const Identity& identity) const {
  std::lock_guard lock(work_->identities);
  const auto found = expanded_.find(identity);
  return found == expanded_.end() ? nullptr : found->second;
}
