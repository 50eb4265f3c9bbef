/*
 * Repeats write() until the buffer is out, retrying after a signal's interruption; zero or another
 * error ends it with false.
 */
#include "platform/log/WholeWrite.h"

#include <unistd.h>

#include <cerrno>

bool WriteWhole(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= std::size_t(written);
  }
  return true;
}
