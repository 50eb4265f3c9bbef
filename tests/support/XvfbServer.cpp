/*
 * Starts an Xvfb child process, learns its display number from the child's standard output and
 * ends the process on destruction. The constructor does not throw on a failed start: it sets
 * either the display name or the failure text.
 */
#include "tests/support/XvfbServer.h"

#include <QDeadlineTimer>

XvfbServer::XvfbServer(const QSize& screen) {
  // The server writes its display number to the given descriptor once it takes connections.
  process_.setProgram(QStringLiteral("Xvfb"));
  process_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"),
                         QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  process_.setStandardErrorFile(QProcess::nullDevice());
  process_.start();
  if (!process_.waitForStarted(10000)) {
    failure_ = QStringLiteral("Xvfb cannot be started: ") + process_.errorString();
    return;
  }
  const QDeadlineTimer deadline(20000);
  QByteArray out;
  // Waiting in short steps lets the loop notice a server that has exited instead of sitting out
  // the full 20 seconds.
  while (!out.contains('\n') && !deadline.hasExpired() && process_.state() == QProcess::Running) {
    process_.waitForReadyRead(100);
    out += process_.readAllStandardOutput();
  }
  bool number = false;
  out.trimmed().toInt(&number);
  if (!number) {
    failure_ = QStringLiteral("Xvfb gave no display number in time");
    return;
  }
  // The trim drops the newline, so output "5\n" becomes ":5".
  name_ = ':' + out.trimmed();
}

XvfbServer::~XvfbServer() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(10000)) {
    process_.kill();
    process_.waitForFinished(10000);
  }
}
