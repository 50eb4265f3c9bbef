// The program file. Loading the player's many libraries takes longer than a
// kiosk may wait before it stops the player again, and until the player's
// handlers are in, a stop signal would kill it half-started. This small
// program holds SIGTERM and SIGINT back (a blocked signal stays pending
// across exec) and becomes the player in the same process, which takes the
// signals as soon as its handlers are installed. It also has the player's
// heap kept on huge pages, which the allocator only reads as a process starts.

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/memory/HugePageHeap.h"

namespace {
const char* const kPlayerFile = "TheQorvanePlayer";
}

int main(int, char** argv) {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigprocmask(SIG_BLOCK, &stopSignals, nullptr);

  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    std::fprintf(stderr, "TheQorvane: unable to find the program folder: %s\n", std::strerror(errno));
    return 1;
  }
  self[length] = '\0';
  *(std::strrchr(self, '/') + 1) = '\0';
  char player[PATH_MAX + 32];
  std::snprintf(player, sizeof player, "%s%s", self, kPlayerFile);
  // A hint only: without it the player runs all the same.
  HugePageHeap::SetForNextProgram();
  ::execv(player, argv);
  std::fprintf(stderr, "TheQorvane: unable to start <%s>: %s\n", player, std::strerror(errno));
  return 1;
}
