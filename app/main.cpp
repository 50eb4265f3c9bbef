#include "app/TQorvaneApplication.h"
#include "app/TerminationSignals.h"
#include "app/WinMain.h"
#include "platform/memory/HeapArenas.h"

namespace {

// Runs before the constructors of every library the player links (Qt, FFmpeg,
// ...), which take longer than a kiosk may wait before it stops the player
// again: a stop signal of the first moments then waits in the pipe instead of
// killing the process half-started.
void installTerminationSignalsEarly(int, char**, char**) { TerminationSignals::Install(); }

[[gnu::section(".preinit_array"),
  gnu::used]] void (*const earlyInstall)(int, char**, char**) = installTerminationSignalsEarly;

// Two arenas: the player starts a short-lived thread for every remote client all day, and each
// arena of its own would keep the holes those threads leave. Set before any thread starts.
constexpr int kHeapArenas = 2;

void limitHeapArenasEarly(int, char**, char**) { HeapArenas::Limit(kHeapArenas); }

[[gnu::section(".preinit_array"),
  gnu::used]] void (*const earlyArenaLimit)(int, char**, char**) = limitHeapArenasEarly;

}  // namespace

int main(int argc, char** argv) {
  // Before anything else, should the early hook not have run.
  TerminationSignals::Install();
  TQorvaneApplication application(argc, argv);
  return WinMain(application, application.arguments().mid(1), ProcessEnd::LeaveMemoryToSystem);
}
