#include "platform/memory/MappedHeapReserve.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/memory/MapInPages.h"

namespace {
// Below the size from which the allocator maps a block of its own, so the
// pieces come from (and go back to) the thread's ordinary heap.
constexpr std::size_t kPiece = 120 * 1024;
}  // namespace

MappedHeapReserve::MappedHeapReserve(std::size_t bytes) try {
  std::vector<void*> pieces;
  pieces.reserve(bytes / kPiece + 1);
  for (std::size_t taken = 0; taken < bytes; taken += kPiece) {
    void* piece = std::malloc(kPiece);
    if (piece == nullptr) break;
    pieces.push_back(piece);
    mappedBytes_ += MapInPages(piece, kPiece);
  }
  if (pieces.empty()) return;
  const auto highest = std::max_element(pieces.begin(), pieces.end());
  held_ = *highest;
  pieces.erase(highest);
  for (void* piece : pieces) std::free(piece);
} catch (const std::bad_alloc&) {
  // No room even for the list of pieces: then there is nothing to map ahead.
}

MappedHeapReserve::~MappedHeapReserve() { std::free(held_); }
