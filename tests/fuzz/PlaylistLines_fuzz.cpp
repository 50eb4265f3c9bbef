// Feeds arbitrary bytes to the playlist line reader and every line it gives to the resolver and
// the writer: none may crash, and a written line must name the path it was written for.

#include <cstdint>
#include <cstdlib>

#include "library/PlaylistLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QStringList rootPaths = {QStringLiteral("/m/Mus"), QStringLiteral("/m/Music")};
  static const QStringList rootNames = {QStringLiteral("Mus"), QStringLiteral("Music")};
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QStringList lines = PlaylistLines::Read(bytes);
  for (const QString& line : lines) {
    if (line.isEmpty() || line.startsWith(QChar(0xFEFF)) || line.contains(QLatin1Char('\r')) ||
        line.contains(QLatin1Char('\n')))
      std::abort();
    const QString path = PlaylistLines::PathOf(line, rootPaths, rootNames);
    if (path.isEmpty() || path.contains(QLatin1Char('\\'))) continue;
    const QString again = PlaylistLines::LineFor(path, QStringLiteral("0"), rootPaths, rootNames);
    if (PlaylistLines::PathOf(again, rootPaths, rootNames) != path) std::abort();
  }
  if (PlaylistLines::Read(PlaylistLines::Write(lines)) != lines) std::abort();
  return 0;
}
