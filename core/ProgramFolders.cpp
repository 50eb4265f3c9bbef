#include "core/ProgramFolders.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <climits>

namespace {

// The working folder the program started in, taken before main() and so
// before anything changes it: a relative data folder always means the same
// folder, however often it is asked for.
QString startFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? QFile::decodeName(buffer) : QDir::currentPath();
}
const QString kStartFolder = startFolder();

}  // namespace

QString TrimFolderEnd(QString folder) {
  while (!folder.isEmpty()) {
    const QChar last = folder.back();
    if (last != QLatin1Char('/') && last != QLatin1Char('.') && last != QLatin1Char(' ')) break;
    folder.chop(1);
  }
  return folder;
}

QString ProgramFolder(const QString& executableFolder) {
  const QString overridden = qEnvironmentVariable("QORVANE_APP_DIR");
  return TrimFolderEnd(overridden.isEmpty() ? executableFolder : overridden);
}

QString DataFolder() {
  const QString overridden = qEnvironmentVariable("QORVANE_DATA_DIR");
  if (!overridden.isEmpty()) return QDir::cleanPath(QDir(kStartFolder).absoluteFilePath(overridden));
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(base + QStringLiteral("/The Qorvane"));
}
