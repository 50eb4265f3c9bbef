/*
 * Turns both the folder and the requested path into canonical paths before comparing them, so the
 * answer depends on where the file really lies; each failed step puts its reason in *why and
 * returns an empty string.
 */
#include "platform/visual/PluginFolder.h"

#include <QDir>
#include <QFileInfo>

namespace PluginFolder {

QString resolveInside(const QString& path, const QString& root, QString* why) {
  const QString canonicalRoot = root.isEmpty() ? QString() : QFileInfo(root).canonicalFilePath();
  if (canonicalRoot.isEmpty() || !QFileInfo(canonicalRoot).isDir()) {
    *why = QStringLiteral("the plug-in folder \"%1\" does not exist").arg(root);
    return {};
  }
  // An absolute path is taken as it stands, but must pass the same prefix test below.
  const QFileInfo file(QDir::isRelativePath(path) ? QDir(canonicalRoot).filePath(path) : path);
  const QString canonical = file.canonicalFilePath();
  if (canonical.isEmpty()) {
    *why = QStringLiteral("\"%1\" does not exist").arg(path);
    return {};
  }
  // The separator matters: "/opt/app-other" is not inside "/opt/app".
  const QString prefix =
      canonicalRoot.endsWith(QLatin1Char('/')) ? canonicalRoot : canonicalRoot + QLatin1Char('/');
  if (!canonical.startsWith(prefix)) {
    *why =
        QStringLiteral("\"%1\" (%2) lies outside the plug-in folder %3").arg(path, canonical, canonicalRoot);
    return {};
  }
  // A subfolder of the root passes the prefix test, so it is turned away here.
  if (!QFileInfo(canonical).isFile()) {
    *why = QStringLiteral("\"%1\" is not a file").arg(path);
    return {};
  }
  return canonical;
}

}  // namespace PluginFolder
