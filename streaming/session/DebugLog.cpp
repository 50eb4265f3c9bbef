#include "streaming/session/DebugLog.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/log/Log.h"
#include "streaming/session/CoreMutex.h"
#include "streaming/session/CoreScopedLock.h"

namespace Spotify {

namespace {

Core::Mutex& DebugMutex() {
  static Core::Mutex mutex;
  return mutex;
}

}  // namespace

std::size_t FormatDebugLine(char* line, int indent, const char* format, va_list args) {
  // Room for the text: everything but the line feed and the NUL.
  constexpr std::size_t kTextRoom = kDebugLineBytes - 2;
  const std::size_t spaces =
      std::min<std::size_t>(indent > 0 ? static_cast<std::size_t>(indent) : 0, kTextRoom);
  std::memset(line, ' ', spaces);
  std::size_t length = spaces;
  if (spaces < kTextRoom) {
    // vsnprintf keeps its own NUL inside the room it is given.
    const int wanted = std::vsnprintf(line + spaces, kTextRoom - spaces + 1, format, args);
    if (wanted > 0) length += std::min(static_cast<std::size_t>(wanted), kTextRoom - spaces);
  }
  line[length++] = '\n';
  line[length] = '\0';
  return length;
}

void DebugLog(int indent, const char* format, ...) {
  Core::ScopedLock lock(DebugMutex());
  char line[kDebugLineBytes];
  va_list args;
  va_start(args, format);
  const std::size_t length = FormatDebugLine(line, indent, format, args);
  va_end(args);
  // The error-message routine adds its own line feed and the current error's text.
  line[length - 1] = '\0';
  std::perror(line);
  Log::message(QString::fromUtf8(line, static_cast<qsizetype>(length - 1)));
}

}  // namespace Spotify
