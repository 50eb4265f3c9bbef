#pragma once
// Free memory with its pages already mapped, left in the calling thread's
// allocator for the many small allocations that follow (a library import's
// songs). Fresh memory costs a page fault per 4 KB page on first touch; asking
// the system for a range's pages in one call costs a fraction of that.
//
// The reserve is made of ordinary allocations that are mapped in and freed
// again, all but the highest one: that one stays held while the object lives,
// so the allocator does not hand the freed pages straight back to the system.
// A hint only: where the system cannot map pages ahead, nothing changes.

#include <cstddef>

class MappedHeapReserve {
 public:
  explicit MappedHeapReserve(std::size_t bytes);
  ~MappedHeapReserve();
  MappedHeapReserve(const MappedHeapReserve&) = delete;
  MappedHeapReserve& operator=(const MappedHeapReserve&) = delete;

  // The bytes whose pages were mapped ahead; 0 where the system does not offer it.
  std::size_t MappedBytes() const { return mappedBytes_; }

  // The allocations it is made of: below the size from which the allocator
  // maps a block of its own, so they come from (and go back to) the thread's
  // ordinary heap.
  static constexpr std::size_t kPieceBytes = 120 * 1024;

 private:
  void* held_ = nullptr;
  std::size_t mappedBytes_ = 0;
};
