#pragma once
// The wrapper's debug output (the tree dumps): one line to standard error and
// to the program log, under one process-wide lock.

#include <cstdarg>
#include <cstddef>

namespace Spotify {

// A line's room: its text, the line feed and the terminating NUL.
inline constexpr std::size_t kDebugLineBytes = 256;

// Writes indent spaces and the formatted text, cut to fit, then a line feed
// and a NUL into line (kDebugLineBytes long); answers the length without NUL.
std::size_t FormatDebugLine(char* line, int indent, const char* format, va_list args);

void DebugLog(int indent, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace Spotify
