#include "platform/streaming/StreamingBackend.h"

#include <QLibrary>

#include "platform/log/Log.h"
#include "platform/streaming/NoStreamingService.h"

StreamingService& NoStreamingBackend() {
  static NoStreamingService none;
  return none;
}

StreamingService& LoadStreamingBackend(const QString& path) {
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
  StreamingService* service = entry ? entry() : nullptr;
  if (!service) {
    Log::error(QStringLiteral("Spotify: streaming backend <%1> has no entry point %2")
                   .arg(path, QLatin1String(kStreamingServiceEntryName)));
    library.unload();
    return NoStreamingBackend();
  }
  Log::message(QStringLiteral("Spotify: streaming backend <%1> loaded").arg(path));
  return *service;
}

StreamingService& ProgramStreamingService() {
  static StreamingService& service = []() -> StreamingService& {
    const QString path = qEnvironmentVariable("QORVANE_STREAMING_BACKEND");
    return path.isEmpty() ? NoStreamingBackend() : LoadStreamingBackend(path);
  }();
  return service;
}
