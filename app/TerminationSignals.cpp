#include "app/TerminationSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

#include "core/ProcessValues.h"

namespace {

int pipeFds[2] = {-1, -1};
std::atomic<bool> requested{false};
std::atomic<bool> closingAtOnce{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
// Constant-initialised, so the handler may set it even before the program's constructors ran.

void onSignal(int signalNumber) {
  const int savedErrno = errno;
  requested.store(true);
  // At once, not when the loop delivers the signal: a read inside an outside
  // library (TagLib on a huge file) that the window's thread is in now watches
  // this flag and ends, so the loop gets to the close.
  if (closingAtOnce.load()) ApplicationClosing.store(true);
  const char byte = char(signalNumber);
  // Nothing to do when the pipe is full: a close request is pending already.
  [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

bool TerminationSignals::Install() {
  if (pipeFds[0] >= 0) return true;
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  // The launcher holds them back until now; one that came meanwhile arrives here.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  ::pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
  return true;
}

bool TerminationSignals::Requested() { return requested.load(); }

void TerminationSignals::RaiseClosingAtOnce() { closingAtOnce.store(true); }

TerminationSignals::TerminationSignals() {
  if (!Install()) return;
  notifier_ = std::make_unique<QSocketNotifier>(pipeFds[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::readPipe() {
  // Cleared before reading: a signal that comes meanwhile leaves its byte for the next turn.
  requested.store(false);
  char bytes[16];
  ssize_t count = 0;
  int last = 0;
  while ((count = ::read(pipeFds[0], bytes, sizeof bytes)) > 0) last = bytes[count - 1];
  if (last != 0) emit terminationRequested(last);
}
