#pragma once
// The folders a walk has seen, by identity (device and inode), so that it
// lists each folder once whatever link leads to it: one flat table probed in
// place, 16 bytes a folder. A walk asks once a folder; a table of nodes of
// their own missed the memory at every step, and fresh memory costs a page
// fault every 4 KB.

#include <sys/types.h>

#include <cstdint>
#include <utility>
#include <vector>

class FolderIdentities {
 public:
  using Identity = std::pair<dev_t, ino_t>;

  // Adds identity; false, and nothing changed, when it is there already.
  bool Insert(const Identity& identity) {
    // No mounted file system has device 0; it marks an empty slot, and such
    // an identity is kept apart all the same.
    if (identity.first == 0) return zeroDevice_.insert_unique(identity.second);
    if ((count_ + 1) * 2 > slots_.size()) grow();
    Identity& slot = slots_[place(identity)];
    if (slot.first != 0) return false;
    slot = identity;
    ++count_;
    return true;
  }
  bool Contains(const Identity& identity) const {
    if (identity.first == 0) return zeroDevice_.contains(identity.second);
    return !slots_.empty() && slots_[place(identity)].first != 0;
  }
  size_t Count() const { return count_ + zeroDevice_.inodes.size(); }

 private:
  // The slot of identity, or the empty one where it belongs.
  size_t place(const Identity& identity) const {
    const size_t mask = slots_.size() - 1;
    // Inodes of one folder's subfolders lie close together: mixed, they spread.
    const auto mixed = (uint64_t(identity.second) ^ (uint64_t(identity.first) << 40)) * 0x9E3779B97F4A7C15ULL;
    for (size_t at = size_t(mixed >> 32) & mask;; at = (at + 1) & mask) {
      const Identity& slot = slots_[at];
      if (slot.first == 0 || slot == identity) return at;
    }
  }
  void grow() {
    // 64 KB, from the heap: a small walk maps nothing of its own.
    constexpr size_t kFirstSize = 4096;
    std::vector<Identity> old =
        std::exchange(slots_, std::vector<Identity>(slots_.empty() ? kFirstSize : slots_.size() * 2));
    for (const Identity& slot : old) {
      if (slot.first != 0) slots_[place(slot)] = slot;
    }
  }

  struct Few {
    std::vector<ino_t> inodes;
    bool contains(ino_t inode) const {
      for (const ino_t known : inodes) {
        if (known == inode) return true;
      }
      return false;
    }
    bool insert_unique(ino_t inode) {
      if (contains(inode)) return false;
      inodes.push_back(inode);
      return true;
    }
  };

  std::vector<Identity> slots_;  // a power of two, at most half full; device 0: empty
  size_t count_ = 0;
  Few zeroDevice_;
};
