#pragma once
// Runs the helper program that packs a crash's files into CrashReport.zip,
// from the signal handler: the command line is made at install, the handler
// only fills in the two file names of this crash, starts the program and
// waits for it a bounded time.

#include <limits.h>

#include <QString>
#include <cstddef>

class CrashPackerProcess {
 public:
  // The helper's file, in the program folder beside the player.
  static constexpr const char* kProgramName = "TheQorvaneCrashPacker";
  // A packer still busy after this is killed: the player must end.
  static constexpr int kWaitLimitMs = 10000;
  static constexpr std::size_t kNameBytes = 64;

  // Makes the command line "<programFolder>/TheQorvaneCrashPacker <dataFolder>
  // <report> <log>". False when a path does not fit.
  bool Prepare(const QString& programFolder, const QString& dataFolder);
  // Packs the report and log of these names. Async-signal-safe. False when the
  // packer could not be started, failed or had to be killed.
  bool Run(const char* reportName, const char* logName);

 private:
  char program_[PATH_MAX] = {};
  char dataFolder_[PATH_MAX] = {};
  char reportName_[kNameBytes] = {};
  char logName_[kNameBytes] = {};
  char* argv_[5] = {};
};
