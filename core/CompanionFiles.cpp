#include "core/CompanionFiles.h"

#include <QDir>
#include <QFileInfo>

TCompanionFiles::TCompanionFiles(QString folder) : folder_(std::move(folder)) {}

QString TCompanionFiles::Find(const QString& name) {
  if (name.isEmpty()) return {};
  const QString exact = QDir(folder_).filePath(name);
  if (QFileInfo(exact).isFile()) return exact;
  if (!listed_) {
    listed_ = true;
    const QStringList names = QDir(folder_).entryList(QDir::Files | QDir::Hidden | QDir::System);
    byFoldedName_.reserve(names.size());
    for (const QString& entry : names) byFoldedName_.insert(entry.toCaseFolded(), entry);
  }
  const auto it = byFoldedName_.constFind(name.toCaseFolded());
  return it == byFoldedName_.constEnd() ? QString() : QDir(folder_).filePath(*it);
}

QString FindCompanionFile(const QString& path) {
  const int slash = path.lastIndexOf(u'/');
  if (slash < 0) return {};
  TCompanionFiles finder(slash == 0 ? QStringLiteral("/") : path.left(slash));
  return finder.Find(path.mid(slash + 1));
}
