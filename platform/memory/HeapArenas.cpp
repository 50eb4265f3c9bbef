/*
 * Caps the allocator's arenas through mallopt, and counts them by searching the XML that
 * malloc_info writes into a memory stream.
 */
#include "platform/memory/HeapArenas.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool HeapArenas::Limit(int count) { return count > 0 && mallopt(M_ARENA_MAX, count) == 1; }

int HeapArenas::Count() {
  // malloc_info writes one <heap nr="..."> element for each arena.
  char* text = nullptr;
  std::size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  if (out == nullptr) return -1;
  const bool written = malloc_info(0, out) == 0;
  // Closing the stream brings text up to date, so the search must wait for it; the buffer then
  // remains to be freed here.
  std::fclose(out);
  int heaps = -1;
  if (written) {
    heaps = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) ++heaps;
  }
  std::free(text);
  return heaps;
}
