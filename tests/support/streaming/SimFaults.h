#pragma once
// Faults a test switches on in the simulated streaming service. The loaded
// backend reads them from QORVANE_SIM_STREAMING_FAULTS, a comma-separated
// list of the names below.

#include <QString>

struct SimFaults {
  bool wrongPassword = false;        // "wrong-password": every login fails
  bool loginNeverCompletes = false;  // "login-never-completes"
  bool searchError = false;          // "search-error": searches complete with an error
  bool topListError = false;         // "toplist-error"
  bool unknownCoverFormat = false;   // "unknown-cover": covers come in bytes no decoder knows
  bool unreachable = false;          // "unreachable": nothing ever loads or completes
  bool slowCalls = false;            // "slow-calls": each process-events call takes kSlowCallMs

  // Longer than any wait of the program's exit.
  static constexpr int kSlowCallMs = 60000;

  static SimFaults FromText(const QString& names);
};
