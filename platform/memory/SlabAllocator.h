#pragma once
// A standard allocator over HugePageSlabs, for std::allocate_shared: an
// object and its counters in one block of a slab. Throws std::bad_alloc where
// no slab block can be had, so the caller can fall back to the heap.

#include <cstddef>
#include <new>

#include "platform/memory/HugePageSlabs.h"

template <typename T>
class SlabAllocator {
 public:
  using value_type = T;
  static_assert(alignof(T) <= HugePageSlabs::kAlignment);

  SlabAllocator() noexcept = default;
  template <typename U>
  SlabAllocator(const SlabAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > HugePageSlabs::kMaxBlock / sizeof(T)) throw std::bad_alloc();
    void* block = HugePageSlabs::Allocate(count * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t) noexcept { HugePageSlabs::Free(block); }

  template <typename U>
  bool operator==(const SlabAllocator<U>&) const noexcept {
    return true;
  }
};
