/*
 * Starts the packing program from a crashed process and waits for it with a time limit. Prepare
 * fills the path buffers and points argv_ at the members, so Run merely copies two names into
 * place before it forks. Because argv_ points into the object itself, a prepared object must not
 * be copied or moved.
 */
#include "app/CrashPackerProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>

#include "app/CrashText.h"

extern char** environ;

namespace {

constexpr long kPollNanoseconds = 10 * 1000 * 1000;

bool copyPath(const QString& path, char* buffer, std::size_t capacity) {
  const QByteArray bytes = QFile::encodeName(path);
  // Equal is too long already, as the terminating zero needs a byte; a cut path would name another
  // file.
  if (std::size_t(bytes.size()) >= capacity) return false;
  CrashText(buffer, capacity).add(bytes.constData(), std::size_t(bytes.size()));
  return true;
}

}  // namespace

bool CrashPackerProcess::Prepare(const QString& programFolder, const QString& dataFolder) {
  // Null marks the command line as not ready, so Run refuses after a failed Prepare, even if an
  // earlier one succeeded.
  argv_[0] = nullptr;
  if (!copyPath(QDir(programFolder).filePath(QString::fromLatin1(kProgramName)), program_, sizeof program_) ||
      !copyPath(dataFolder, dataFolder_, sizeof dataFolder_)) {
    return false;
  }
  argv_[0] = program_;
  argv_[1] = dataFolder_;
  argv_[2] = reportName_;
  argv_[3] = logName_;
  argv_[4] = nullptr;
  return true;
}

bool CrashPackerProcess::Run(const char* reportName, const char* logName) {
  if (!argv_[0]) return false;
  CrashText(reportName_, sizeof reportName_).add(reportName);
  CrashText(logName_, sizeof logName_).add(logName);
  // _Fork, not fork: no fork handlers and no allocator locks, which the
  // crashed thread may hold.
  const pid_t child = ::_Fork();
  if (child == 0) {
    ::execve(program_, argv_, environ);
    ::_exit(127);
  }
  if (child < 0) return false;
  const struct timespec pause { 0, kPollNanoseconds };
  // Polls because waitpid() has no time limit: from 0 to 10000 ms in steps of 10.
  for (long waitedMs = 0; waitedMs <= kWaitLimitMs; waitedMs += kPollNanoseconds / 1000000) {
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    // Any exit code but zero is a failure, including the 127 of a child whose execve failed.
    if (ended == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // With SIGCHLD ignored the child is reaped by the system: then only its
    // being there still tells that it runs.
    if (ended < 0 && errno == ECHILD && ::kill(child, 0) != 0) return true;
    ::nanosleep(&pause, nullptr);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  return false;
}
