#pragma once
// Maps in the pages of memory the caller owns in one call, before it is
// filled: fresh memory otherwise costs a page fault per 4 KB page on first
// touch, which the one call does for a fraction of the time. A hint only:
// where the system does not offer it, the pages come in on first touch.

#include <cstddef>

// Every page the range touches; a page holding any byte of a writable
// allocation is itself mapped and writable, so the range's ends need not lie
// on page boundaries. The bytes mapped in, 0 where the system refused.
std::size_t MapInPages(void* begin, std::size_t bytes) noexcept;

// As MapInPages, then reads a byte of every page: on some virtual machines the
// first access to a page after it is mapped costs as much again as mapping it,
// whichever thread makes it. Done by a helper thread, it spares the thread
// that uses the memory both costs. The bytes mapped in, 0 where the system
// refused; the pages are read in any case.
std::size_t BringInPages(void* begin, std::size_t bytes) noexcept;
