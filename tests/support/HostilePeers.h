#pragma once
// The misbehaving answers the hostile-peer tests serve from a TinyHttpServer, and the process's
// own memory figures they hold the reader to.

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include "tests/support/TinyHttpServer.h"

namespace hostile {

// A kilobyte figure of /proc/self/status ("VmRSS", "VmHWM"), in bytes; -1 when missing.
inline qint64 statusBytes(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(key)),
                                QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
  return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : -1;
}

// The body over and over without end, at bytesPerSecond (0: as fast as it goes).
inline TinyHttpServer::Resource endless(const QByteArray& body, int bytesPerSecond = 0) {
  TinyHttpServer::Resource resource;
  resource.body = body;
  resource.repeatBody = true;
  resource.bytesPerSecond = bytesPerSecond;
  return resource;
}

// The headers, then nothing while the connection stays open.
inline TinyHttpServer::Resource silentAfterHeaders() {
  TinyHttpServer::Resource resource;
  resource.stallAfterBytes = 0;
  return resource;
}

// Header lines that never end, at bytesPerSecond (0: as fast as it goes).
inline TinyHttpServer::Resource endlessHeaders(int bytesPerSecond) {
  TinyHttpServer::Resource resource;
  resource.endlessHeaders = true;
  resource.bytesPerSecond = bytesPerSecond;
  return resource;
}

}  // namespace hostile
