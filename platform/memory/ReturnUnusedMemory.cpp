#include "platform/memory/ReturnUnusedMemory.h"

#include <malloc.h>

void ReturnUnusedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}
