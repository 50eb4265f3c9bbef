/*
 * Starts a program, waits for its end and turns each way it can go wrong into one error line and
 * false; true means a normal exit with code 0.
 */
#include "platform/process/OutsideProgram.h"

#include <QProcess>

#include "platform/log/Log.h"

namespace OutsideProgramTimes {
// How long a killed program may take to go.
constexpr int kKillWaitMs = 1000;
}  // namespace OutsideProgramTimes

bool RunOutsideProgram(const QString& logPrefix, const QString& program, const QStringList& arguments,
                       int timeoutMs) {
  // Joined for the log lines alone; the process gets the list itself, so an argument with a space
  // stays one argument.
  const QString command = (QStringList{program} + arguments).join(QLatin1Char(' '));
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(timeoutMs)) {
    Log::error(QStringLiteral("%1: <%2> could not be started: %3").arg(logPrefix, command, process.errorString()));
    return false;
  }
  // The run gets its own timeoutMs after the start's, so with 5000 a call may block about 11 s,
  // kill wait included.
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished(OutsideProgramTimes::kKillWaitMs);
    Log::error(QStringLiteral("%1: <%2> did not finish within %3 ms").arg(logPrefix, command).arg(timeoutMs));
    return false;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // The exit code means nothing after a crash, so -1 is logged in its place.
    Log::error(QStringLiteral("%1: <%2> failed with exit code %3: %4")
                   .arg(logPrefix, command)
                   .arg(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1)
                   .arg(errors));
    return false;
  }
  return true;
}
