#pragma once
// Zeroed memory for a large table that is filled all at once, such as the
// library's index of songs at start. A large block comes straight from the
// system on huge pages where the system offers them, so filling it costs a
// handful of page faults instead of one per 4 KB page; a small one is an
// ordinary allocation.

#include <cstddef>

namespace ZeroedBlock {
// Throws std::bad_alloc when the memory cannot be had.
void* Allocate(std::size_t bytes);
// block and bytes as Allocate was given and gave them; null does nothing.
void Free(void* block, std::size_t bytes) noexcept;
}  // namespace ZeroedBlock
