#include "platform/memory/MapInPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14
#endif

std::size_t MapInPages(void* begin, std::size_t bytes) noexcept {
  if (begin == nullptr || bytes == 0) return 0;
  static const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t first = start / page * page;
  const std::uintptr_t end = (start + bytes + page - 1) / page * page;
  // Writing nothing, it only has the system back the pages now.
  if (madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) != 0) return 0;
  return end - first;
}

std::size_t BringInPages(void* begin, std::size_t bytes) noexcept {
  const std::size_t mapped = MapInPages(begin, bytes);
  if (begin == nullptr || bytes == 0) return mapped;
  static const auto page = std::size_t(sysconf(_SC_PAGESIZE));
  // Volatile, so the reads are made though nothing uses what they read.
  const volatile char* bytesIn = static_cast<const volatile char*>(begin);
  char sum = 0;
  for (std::size_t at = 0; at < bytes; at += page) sum = char(sum + bytesIn[at]);
  sum = char(sum + bytesIn[bytes - 1]);
  static_cast<void>(sum);
  return mapped;
}
