/*
 * Picks the service the program streams through: ProgramStreamingService reads the environment
 * once, LoadStreamingBackend checks and loads the library named there, and each failure falls back
 * to NoStreamingBackend. Callers therefore get a usable reference in every case and need no null
 * check.
 */
#include "platform/streaming/StreamingBackend.h"

#include <sys/stat.h>

#include <QFile>
#include <QLibrary>
#include <cerrno>
#include <cstring>

#include "platform/log/Log.h"
#include "platform/streaming/NoStreamingService.h"

StreamingService& NoStreamingBackend() {
  static NoStreamingService none;
  return none;
}

namespace {

// Why the file at path is not loaded; empty when it may be. Asked before the
// loader opens it.
QString refusalOf(const QString& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file passes and the target's size is what
  // counts.
  if (::stat(QFile::encodeName(path).constData(), &info) != 0)
    return QString::fromLocal8Bit(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return QStringLiteral("not a regular file");
  // A file of exactly 268435456 bytes is still accepted.
  if (qint64(info.st_size) > kMaxStreamingBackendBytes) {
    return QStringLiteral("%1 bytes, more than %2").arg(qint64(info.st_size)).arg(kMaxStreamingBackendBytes);
  }
  return {};
}

}  // namespace

StreamingService& LoadStreamingBackend(const QString& path) {
  if (const QString refusal = refusalOf(path); !refusal.isEmpty()) {
    Log::error(QStringLiteral("Spotify: streaming backend <%1> not loaded: %2").arg(path, refusal));
    return NoStreamingBackend();
  }
  // The library stays loaded for the rest of the process: its service may be
  // in use until the very end.
  QLibrary library(path);
  if (!library.load()) {
    Log::error(
        QStringLiteral("Spotify: streaming backend <%1> not loaded: %2").arg(path, library.errorString()));
    return NoStreamingBackend();
  }
  const auto entry =
      reinterpret_cast<QorvaneStreamingServiceEntry>(library.resolve(kStreamingServiceEntryName));
  // A missing symbol and an entry point that answers null are treated alike below.
  StreamingService* service = entry ? entry() : nullptr;
  if (!service) {
    Log::error(QStringLiteral("Spotify: streaming backend <%1> has no entry point %2")
                   .arg(path, QLatin1String(kStreamingServiceEntryName)));
    // QLibrary's destructor does not unload, so the rejected library is dropped explicitly; no
    // service from it is in use.
    library.unload();
    return NoStreamingBackend();
  }
  Log::message(QStringLiteral("Spotify: streaming backend <%1> loaded").arg(path));
  return *service;
}

StreamingService& ProgramStreamingService() {
  // The static's initializer runs once, even with concurrent first calls, so later changes to the
  // variable have no effect. Unset and empty both mean the "none" backend.
  static StreamingService& service = []() -> StreamingService& {
    const QString path = qEnvironmentVariable("QORVANE_STREAMING_BACKEND");
    return path.isEmpty() ? NoStreamingBackend() : LoadStreamingBackend(path);
  }();
  return service;
}
