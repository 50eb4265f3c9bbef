#pragma once
// Memory for the many small, long-lived blocks a library import makes (its
// songs and their texts), carved from slabs of 4 MB on huge pages where the
// system offers them. Fresh memory costs a page fault for every 4 KB page it
// is made of, and on some virtual machines as much again at its first touch;
// a huge page costs one fault for 2 MB.
//
// Each thread carves from a slab of its own, so blocks are handed out without
// a lock. A block may be given back from any thread. A slab goes back to the
// system once every block carved from it has been given back and no thread
// carves from it any more (its thread moved on to another slab, or ended).
// Memory given back is not reused before then: for blocks that mostly live as
// long as the library.

#include <cstddef>

namespace HugePageSlabs {

// The largest block handed out; larger ones come from the heap.
inline constexpr std::size_t kMaxBlock = 64 * 1024;
// Blocks start on this many bytes: enough for the pointers of a song record,
// and a song's texts waste at most 7 bytes on the way to the next block.
inline constexpr std::size_t kAlignment = 8;

// False where the program is built to have its memory checked: every block
// then comes from the checked heap instead, and Allocate hands out none.
bool Enabled() noexcept;
// A block of at least bytes from the calling thread's slab; null when no slab
// can be had, bytes is 0 or above kMaxBlock, or slabs are not Enabled.
void* Allocate(std::size_t bytes) noexcept;
// Gives back a block Allocate handed out; null does nothing.
void Free(void* block) noexcept;
// The slabs mapped and not yet given back to the system.
std::size_t LiveSlabs() noexcept;

}  // namespace HugePageSlabs
