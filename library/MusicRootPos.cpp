/*
 * Compares whole folder names, so the match has to end at a "/" with something after it.
 */
#include "library/MusicRootPos.h"

bool RootHoldsPath(const QString& root, const QString& path) {
  if (root.isEmpty()) return false;
  // A root of "/" itself already ends with the delimiter.
  if (root.endsWith(QLatin1Char('/'))) return path.size() > root.size() && path.startsWith(root);
  // For "/music" (6 characters) the "/" must stand at index 6, and "/music/" alone is not held.
  return path.size() > root.size() + 1 && path.startsWith(root) && path.at(root.size()) == QLatin1Char('/');
}

int GetMusicRootPos(const QString& path, const QStringList& rootPaths) {
  for (int i = 0; i < rootPaths.size(); ++i) {
    if (RootHoldsPath(rootPaths.at(i), path)) return i;
  }
  return -1;
}

QString PathWithinRoot(const QString& root, const QString& path) {
  if (!RootHoldsPath(root, path)) return QString();
  return root.endsWith(QLatin1Char('/')) ? path.mid(root.size() - 1) : path.mid(root.size());
}
