#include "platform/memory/ReturnUnusedMemory.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

void ReturnUnusedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

long long ResidentAnonymousKb() {
  std::FILE* status = std::fopen("/proc/self/status", "re");
  if (!status) return -1;
  long long kb = -1;
  char line[256];
  // The file is a few dozen short lines; a cap keeps a strange one from holding us.
  for (int lines = 0; lines < 200 && std::fgets(line, sizeof line, status); ++lines)
    if (std::strncmp(line, "RssAnon:", 8) == 0) {
      kb = std::strtoll(line + 8, nullptr, 10);
      break;
    }
  std::fclose(status);
  return kb;
}
