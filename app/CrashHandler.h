#pragma once
// Crash reports. A crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// leaves in the data folder bugReport_<time>.txt (the signal, the version, a
// noted exception or fatal message, the back-trace), Log_<time>.sil (the log,
// the crash its last line) and CrashReport.zip (packed by a helper program,
// with the settings and data files), then ends the process by the same
// signal. No window opens: nobody may be there to close it. SIGTERM and
// SIGINT stay with TerminationSignals.

class LogRing;
class QString;

class CrashHandler {
 public:
  // Prepares all a report needs, since the signal handler may only make
  // async-signal-safe calls: the data folder's descriptor, the packer's
  // command line, the local time's offset, the back-trace code loaded. Then
  // installs the handlers, on an alternate stack for the calling thread (a
  // stack overflow leaves no room on its own stack). The log's lines come from
  // ring. Called again, it takes the new folders and ring. False when a part
  // could not be prepared (logged); the rest still reports.
  static bool Install(const QString& dataFolder, const QString& programFolder, LogRing& ring);
  // The program version the reports name, known only after install.
  static void SetVersion(const QString& version);
};
