/*
 * Builds, compares and frees a reference-counted run of texts kept in one piece of memory: the
 * header, then the end offset of each part, then the bytes. Make adds up the parts before it
 * allocates, so the block is never resized, and notes in the header what Release and the readers
 * need later: where the memory came from and how wide the offsets are.
 */
#include "core/SongTextBlock.h"

#include <algorithm>
#include <limits>
#include <new>

#include "platform/memory/HugePageSlabs.h"

static_assert(sizeof(SongTextBlock) == 8, "a small header: a library has millions of blocks");

const SongTextBlock* SongTextBlock::Make(std::span<const QByteArrayView> parts, bool inSlab) {
  std::size_t bytes = 0;
  for (const QByteArrayView part : parts) bytes += std::size_t(part.size());
  // An end is at most the total, so two bytes do for up to 65535. Parts of 3 and 4 bytes get the
  // ends 3 and 7, in a block of 8 + 2 * 2 + 7 = 19 bytes.
  const bool narrow = bytes <= std::numeric_limits<quint16>::max();
  const std::size_t endBytes = narrow ? sizeof(quint16) : sizeof(quint32);
  const std::size_t size = sizeof(SongTextBlock) + parts.size() * endBytes + bytes;
  void* memory = inSlab ? HugePageSlabs::Allocate(size) : nullptr;
  // Records what was had, not what was asked for, since Release chooses the matching way to free
  // by it.
  const bool slab = memory != nullptr;
  if (!slab) memory = ::operator new(size);
  auto* block = new (memory) SongTextBlock(int(parts.size()), slab, narrow);
  char* const ends = reinterpret_cast<char*>(block + 1);
  char* out = ends + parts.size() * endBytes;
  const char* start = out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    out = std::copy(parts[i].begin(), parts[i].end(), out);
    if (narrow)
      reinterpret_cast<quint16*>(ends)[i] = quint16(out - start);
    else
      reinterpret_cast<quint32*>(ends)[i] = quint32(out - start);
  }
  return block;
}

void SongTextBlock::Release() const noexcept {
  // Acquire and release together let the last holder free the block only after the other threads'
  // reads of it are over.
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  // Read now, as the header may not be read once the destructor has run.
  const bool slab = inSlab_;
  auto* memory = const_cast<SongTextBlock*>(this);
  memory->~SongTextBlock();
  if (slab)
    HugePageSlabs::Free(memory);
  else
    ::operator delete(memory);
}

bool SongTextBlock::Holds(std::span<const QByteArrayView> parts) const noexcept {
  if (std::size_t(count_) != parts.size()) return false;
  for (int i = 0; i < count_; ++i) {
    if (Part(i) != parts[std::size_t(i)]) return false;
  }
  return true;
}
