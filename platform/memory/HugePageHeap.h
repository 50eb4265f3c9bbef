#pragma once
// The C library's allocator can take its heap from huge pages. The player's
// start makes a great deal of small, long-lived memory (its window, then a
// library's rows, lists and keys); fresh memory costs a page fault per 4 KB
// page, and on some virtual machines as much again at its first touch, where
// a huge page costs one fault for 2 MB. The allocator reads the setting once,
// as a process starts, from its environment: so the program that starts the
// player sets it for the player.

#include <string>

namespace HugePageHeap {

// The environment variable the C library reads its allocator settings from.
inline constexpr const char* kVariable = "GLIBC_TUNABLES";

// The variable's value with the heap on huge pages: tunables (the value now,
// null when unset) with the setting added, or as it is when it says already
// how the heap is to be kept.
std::string TunablesWith(const char* tunables);

// Sets the variable for the program this process is about to become or
// start. True when the environment changed (false: it had the setting, or it
// could not be set).
bool SetForNextProgram();

}  // namespace HugePageHeap
