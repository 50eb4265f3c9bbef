// The program file. Loading the player's many libraries takes longer than a
// kiosk may wait before it stops the player again, and until the player's
// handlers are in, a stop signal would kill it half-started. This small
// program holds SIGTERM and SIGINT back from its first instruction on (a
// blocked signal stays pending across exec) and becomes the player in the
// same process, which takes the signals as soon as its handlers are installed.
// It also has the player's heap kept on huge pages, which the allocator only
// reads as a process starts.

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

// The program's entry point (the build names it so where it can). Even this
// small program's C library start-up takes a millisecond or more before
// main(), and a stop signal then would end it with the default action: so the
// signals are held back by its very first instructions, which then hand over
// to the C library's own entry. The kernel's mask of the signals is a bit set
// of one word with bit (signal - 1) for each. The register that carries the
// loader's exit routine is kept for the C library's entry.
#if defined(__x86_64__)
asm(R"(
  .text
  .globl QorvaneLauncherEntry
  .type QorvaneLauncherEntry, @function
QorvaneLauncherEntry:
  mov %rdx, %r12
  mov $14, %eax                          # rt_sigprocmask
  xor %edi, %edi                         # SIG_BLOCK
  lea QorvaneStopSignalBits(%rip), %rsi
  xor %edx, %edx
  mov $8, %r10d
  syscall
  mov %r12, %rdx
  jmp _start
  .section .rodata
  .balign 8
QorvaneStopSignalBits:
  .quad (1 << (15 - 1)) | (1 << (2 - 1)) # SIGTERM, SIGINT
  .text
)");
#elif defined(__aarch64__)
asm(R"(
  .text
  .globl QorvaneLauncherEntry
  .type QorvaneLauncherEntry, %function
QorvaneLauncherEntry:
  mov x19, x0
  mov x8, #135                           // rt_sigprocmask
  mov x0, #0                             // SIG_BLOCK
  adr x1, QorvaneStopSignalBits
  mov x2, #0
  mov x3, #8
  svc #0
  mov x0, x19
  b _start
  .balign 8
QorvaneStopSignalBits:
  .quad (1 << (15 - 1)) | (1 << (2 - 1)) // SIGTERM, SIGINT
)");
#endif

int main(int, char** argv) {
  // Where the build could not make the entry above the entry point, from here on.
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
