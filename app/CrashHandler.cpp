/*
 * Catches the crash signals and writes the report, the log and the zip from inside the signal
 * handler. Install does the work that needs allocation or locks and leaves the results in the
 * static variables below; the handler then uses just those, the system calls and CrashText. The
 * path of a crash is onCrashSignal, writeCrashFiles, endBy, and the process dies of the signal
 * that started it. The first thread to crash claims the report through reportingThread.
 */
#include "app/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "app/CrashClock.h"
#include "app/CrashNotes.h"
#include "app/CrashPackerProcess.h"
#include "app/CrashText.h"
#include "platform/log/Log.h"
#include "platform/log/LogRing.h"
#include "platform/log/WholeWrite.h"

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;
// A report is a few kilobytes: sixty-four frames of some two hundred bytes each.
constexpr std::size_t kReportBytes = 64 * 1024;
// Covers the time stamp, thread and heading in front of the report, so that a report filling its
// whole buffer still fits into the log line.
constexpr std::size_t kLogLineHeadBytes = 256;
// Room for the handler and for backtrace() walking a stack that overflowed.
constexpr std::size_t kAlternateStackBytes = 256 * 1024;
// Reports of one second beyond this share the last name.
constexpr int kMaxReportsPerSecond = 99;
// The packer copies the names into buffers of this size. The longest name, bugReport_ with a
// 15-character stamp, _99 and .txt, takes 32 characters.
constexpr std::size_t kFileNameBytes = CrashPackerProcess::kNameBytes;

// All the handler touches, made before any crash.
std::atomic<int> dataFolderFd{-1};
std::atomic<LogRing*> logRing{nullptr};
// Both ends stay open from install to the end of the process; -1 means there is no pipe.
int backTracePipe[2] = {-1, -1};
CrashPackerProcess packer;
char version[64] = "unknown";
alignas(16) char alternateStack[kAlternateStackBytes];
// Static rather than local: the two text buffers together would take half of the alternate stack.
char reportBuffer[kReportBytes];
char logLineBuffer[kReportBytes + kLogLineHeadBytes];

// The thread writing the report; a second crashing thread waits for the end.
std::atomic<pid_t> reportingThread{0};

// Tells of a failed step on stderr with a single write(), since the log's own functions are not
// meant for a signal handler. errno is read here, so call it before anything else can change it.
void say(const char* what) {
  char bytes[256];
  CrashText line(bytes, sizeof bytes);
  line.add("TheQorvane: crash report: ").add(what).add(" (errno ").addDecimal(errno).add(")\n");
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}


// Plain literals, because strsignal() is not async-signal-safe.
const char* signalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
  }
  return "signal";
}

void addBackTrace(CrashText& report) {
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  if (backTracePipe[1] >= 0) {
    // The symbols are written to a descriptor only; the pipe brings them into the buffer.
    ::backtrace_symbols_fd(frames, count, backTracePipe[1]);
    // Both ends of the pipe belong to this process, so no end of file ever comes. The pipe is
    // non-blocking: once it is empty read() returns -1 and the loop ends, where a blocking read
    // would hang the handler.
    char bytes[4096];
    ssize_t got = 0;
    while ((got = ::read(backTracePipe[0], bytes, sizeof bytes)) > 0) report.add(bytes, std::size_t(got));
    return;
  }
  for (int i = 0; i < count; ++i) report.add("[0x").addHex(std::uintptr_t(frames[i])).add("]\n");
}

void addReportText(CrashText& report, int signal, const siginfo_t* info, pid_t thread) {
  report.add("The Qorvane crash report\n");
  report.add("Signal: ").add(signalName(signal)).add(" (").addDecimal(signal).add(")\n");
  report.add("Code: ").addDecimal(info ? info->si_code : 0).add("\n");
  // A code of zero or less means that a process sent the signal, as kill(), raise() and abort()
  // do; then si_pid is valid. Faults found by the kernel have a positive code and fill si_addr
  // instead. The two fields share storage, so only the matching one may be read.
  if (info && info->si_code <= 0) {
    report.add("Sent by process: ").addDecimal(info->si_pid).add("\n");
  } else {
    report.add("Address: 0x").addHex(std::uintptr_t(info ? info->si_addr : nullptr), 16).add("\n");
  }
  report.add("Thread: ").addDecimal(thread).add("\n");
  report.add("Version: ").add(version).add("\n");
  if (CrashNotes::Size() > 0) report.add(CrashNotes::Text(), CrashNotes::Size()).add("\n");
  report.add("Back-trace:\n");
  addBackTrace(report);
}

// Creates bugReport_<stamp>.txt, or with "_2", "_3", ... when a report of the
// same second is there; the log's name takes the same suffix.
int createReportFile(int folder, const CrashText& stamp, char* reportName, char* logName) {
  int fd = -1;
  for (int number = 1; number <= kMaxReportsPerSecond; ++number) {
    CrashText report(reportName, kFileNameBytes);
    CrashText log(logName, kFileNameBytes);
    report.add("bugReport_").add(stamp.data());
    log.add("Log_").add(stamp.data());
    if (number > 1) {
      report.add("_").addDecimal(number);
      log.add("_").addDecimal(number);
    }
    report.add(".txt");
    log.add(".sil");
    // O_EXCL makes creating the file the test for its existence, with no gap between check and
    // creation. Only EEXIST leads to the next number; another error, such as a full disk, would
    // meet the next name too. The caller goes on to use both names even when this fails, so they
    // are filled in before the attempt.
    fd = ::openat(folder, reportName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) break;
  }
  return fd;
}

// Goes on after each failure, so that a report that cannot be written does not cost the log. The
// packer comes last because it needs both files complete and closed. One time value serves the
// file names and the log line, which therefore agree.
void writeCrashFiles(int signal, const siginfo_t* info, pid_t thread) {
  const CrashTime time = CrashClock::Now();
  char stampBytes[32];
  CrashText stamp(stampBytes, sizeof stampBytes);
  CrashClock::AddFileStamp(stamp, time);

  CrashText report(reportBuffer, sizeof reportBuffer);
  addReportText(report, signal, info, thread);

  const int folder = dataFolderFd.load();
  char reportName[kFileNameBytes];
  char logName[kFileNameBytes];
  const int reportFd = createReportFile(folder, stamp, reportName, logName);
  if (reportFd < 0) {
    say("unable to create the report file");
  } else {
    if (!WriteWhole(reportFd, report.data(), report.size())) say("unable to write the report file");
    ::close(reportFd);
  }

  // The crash as the log's last line, as the log writes its lines.
  LogRing* ring = logRing.load();
  CrashText line(logLineBuffer, sizeof logLineBuffer);
  CrashClock::AddLogStamp(line, time);
  line.add(" ").addHex(std::uint64_t(::pthread_self()), 12).add(" Main Error   ");
  line.add("Caught unhandled exception: \n\n").add(report.data(), report.size());
  // The report ends with a newline of its own when the back-trace does; taking it off first leaves
  // one at the end, not two.
  line.chop('\n');
  line.add("\n");
  if (ring) ring->appendLast(line.data(), line.size());

  const int logFd = ::openat(folder, logName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (logFd < 0) {
    say("unable to create the log file");
  } else {
    // Without a ring the crash line alone becomes the log file.
    if (!(ring ? ring->writeTo(logFd) : WriteWhole(logFd, line.data(), line.size()))) {
      say("unable to write the log file");
    }
    ::close(logFd);
  }

  if (!packer.Run(reportName, logName)) say("unable to pack CrashReport.zip");
}

// Ends the process so that its parent sees the real signal. The default action has to be back
// first, or raise() would enter onCrashSignal again. The signal is blocked while its handler runs,
// so without unblocking it raise() would leave it pending and return. Should the process survive
// even that, _exit gives the shell's usual code, 139 for SIGSEGV (128 + 11).
[[noreturn]] void endBy(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

void onCrashSignal(int signal, siginfo_t* info, void*) {
  const pid_t thread = ::gettid();
  pid_t reporting = 0;
  // Succeeds for the first thread only. On failure the exchange puts the claiming thread's id into
  // reporting, which tells a crash inside the report from a crash of another thread.
  if (!reportingThread.compare_exchange_strong(reporting, thread)) {
    // The report itself crashed: end now rather than wait for nobody.
    if (reporting == thread) endBy(signal);
    // Returning would run the faulting instruction again, and ending here would cut off the
    // report. The loop is needed because pause() returns after any handled signal; endBy in the
    // reporting thread takes this one down too.
    for (;;) ::pause();
  }
  writeCrashFiles(signal, info, thread);
  endBy(signal);
}

// An alternate stack belongs to the thread that sets it, so this covers the caller of Install
// alone. The first test lets a repeated Install from the same thread pass without setting it
// again.
bool installAlternateStack() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == alternateStack) return true;
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  return ::sigaltstack(&stack, nullptr) == 0;
}

}  // namespace

// The signal handlers go in last: from that moment a crash may use everything prepared above. A
// failed step is logged and clears complete, but the steps after it still run.
bool CrashHandler::Install(const QString& dataFolder, const QString& programFolder, LogRing& ring) {
  bool complete = true;
  CrashClock::TakeLocalOffset();
  // The first back-trace loads the unwinder's library, which a signal handler could not.
  void* frame[1];
  ::backtrace(frame, 1);
  logRing.store(&ring);

  const int folder = ::open(QFile::encodeName(dataFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    Log::error(QStringLiteral("Crash reports: unable to open the data folder <%1>: %2")
                   .arg(dataFolder, QString::fromLocal8Bit(std::strerror(errno))));
    complete = false;
  }
  // The new descriptor is in place before the old one is closed, so a crash between the two lines
  // does not start with a closed one. After a failed open this stores -1, and the handler's openat
  // calls then fail and say so on stderr.
  const int previous = dataFolderFd.exchange(folder);
  if (previous >= 0) ::close(previous);

  if (!packer.Prepare(programFolder, dataFolder)) {
    Log::error(QStringLiteral("Crash reports: the path of the program or data folder is too long"));
    complete = false;
  }
  // The pipe is made once and kept by later calls. Lacking it does not clear complete, as
  // addBackTrace can still write bare addresses.
  if (backTracePipe[0] < 0 && ::pipe2(backTracePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    backTracePipe[0] = backTracePipe[1] = -1;
    Log::error(QStringLiteral("Crash reports: no pipe for the back-trace, addresses only"));
  }
  if (!installAlternateStack()) {
    Log::error(QStringLiteral("Crash reports: no alternate signal stack, a stack overflow writes no report"));
    complete = false;
  }

  CrashNotes::Install();
  struct sigaction action {};
  action.sa_sigaction = onCrashSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // A second fault while the report is written ends the process by the system's hand.
  sigemptyset(&action.sa_mask);
  for (const int signal : kCrashSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kCrashSignals) {
    if (::sigaction(signal, &action, nullptr) != 0) {
      Log::error(QStringLiteral("Crash reports: unable to handle signal %1").arg(signal));
      complete = false;
    }
  }
  if (complete) Log::message(QStringLiteral("Crash reports: a crash leaves its report in <%1>").arg(dataFolder));
  return complete;
}

void CrashHandler::SetVersion(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  // Cut, never longer: a crash meanwhile reads whatever the buffer holds, zero-ended.
  version[0] = '\0';
  CrashText(version, sizeof version).add(bytes.constData(), std::size_t(bytes.size()));
}
