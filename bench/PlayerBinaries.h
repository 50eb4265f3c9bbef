#pragma once
// The player binaries a benchmark was given on its command line, or the one
// built beside it when none was; false (with a line on standard error) when one
// is not a program.

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

inline bool ResolvePlayerBinaries(QStringList& binaries, const QString& benchFolder) {
  if (binaries.isEmpty()) binaries << QDir(benchFolder).filePath(QStringLiteral("../bin/TheQorvane"));
  for (const QString& binary : binaries) {
    if (!QFileInfo(binary).isExecutable()) {
      std::fprintf(stderr, "No player at %s\n", qPrintable(binary));
      return false;
    }
  }
  return true;
}
