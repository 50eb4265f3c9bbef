#pragma once
// Writes all of a buffer to a file descriptor, going on after short writes and
// interruptions. Async-signal-safe: the crash handler writes its files with it.

#include <cstddef>

// False when the descriptor refuses the rest.
bool WriteWhole(int fd, const char* bytes, std::size_t size);
