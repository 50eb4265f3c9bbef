/*
 * Allocates all its pieces before freeing any, so each one adds memory to the heap instead of
 * reusing the piece before it.
 */
#include "platform/memory/MappedHeapReserve.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/memory/MapInPages.h"

MappedHeapReserve::MappedHeapReserve(std::size_t bytes) try {
  std::vector<void*> pieces;
  // Room for every piece up front, so push_back cannot throw and lose a fresh one: 250 KB gives
  // 250 / 120 + 1 = 3.
  pieces.reserve(bytes / kPieceBytes + 1);
  for (std::size_t taken = 0; taken < bytes; taken += kPieceBytes) {
    void* piece = std::malloc(kPieceBytes);
    if (piece == nullptr) break;
    pieces.push_back(piece);
    mappedBytes_ += MapInPages(piece, kPieceBytes);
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
