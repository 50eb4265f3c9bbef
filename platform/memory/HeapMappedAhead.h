#pragma once
// Keeps memory mapped in ahead of a thread that allocates a great deal in
// small pieces whose total is only known as it goes (the rows of a library
// being filed): the thread says what it is about to allocate, and another
// reserve (MappedHeapReserve) is made whenever what was mapped ahead is
// spoken for. The reserves stay held until the object goes; it lives and dies
// on the thread that allocates.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/memory/MappedHeapReserve.h"

class HeapMappedAhead {
 public:
  // step: the bytes each further reserve maps in, at the least.
  explicit HeapMappedAhead(std::size_t step) : step_(step) {}

  // The calling thread is about to allocate about this many bytes.
  void WillAllocate(std::size_t bytes) {
    if (bytes > ahead_) MapInMore(bytes);
    ahead_ -= bytes;
  }

  // The bytes mapped in ahead so far.
  std::size_t MappedBytes() const { return mapped_; }

 private:
  void MapInMore(std::size_t bytes);

  std::size_t step_;
  std::size_t ahead_ = 0;  // bytes mapped in and not yet spoken for
  std::size_t mapped_ = 0;
  std::vector<std::unique_ptr<MappedHeapReserve>> reserves_;
};
