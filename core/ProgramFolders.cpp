#include "core/ProgramFolders.h"

#include <QDir>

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
  if (!overridden.isEmpty()) return QDir::cleanPath(overridden);
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(base + QStringLiteral("/The Qorvane"));
}
