#include "core/CompanionFiles.h"

#include <QFileInfo>

#include "core/CompanionFolderCache.h"
#include "platform/files/RegularFile.h"
#include "platform/log/Log.h"

namespace {

// Whether the entry at path may be read as a companion. One that exists but
// is no regular file is logged, once.
bool usable(const QString& path) {
  if (RegularFile::IsRegular(path)) return true;
  const QFileInfo entry(path);
  // Gone since the folder was listed (or a link to nothing): nothing to say.
  if (!entry.exists()) return false;
  if (CompanionFolderCache::FirstRefusalOf(path)) {
    Log::error(QStringLiteral("Companion file passed over, %1 <%2>")
                   .arg(entry.isDir() ? QStringLiteral("a folder") : QStringLiteral("not a regular file"), path));
  }
  return false;
}

}  // namespace

TCompanionFiles::TCompanionFiles(QString folder) : folder_(std::move(folder)) {}

QString TCompanionFiles::pathOf(const QString& name) const {
  return folder_.endsWith(u'/') ? folder_ + name : folder_ + u'/' + name;
}

QString TCompanionFiles::Find(const QString& name) const {
  if (name.isEmpty()) return {};
  const QString exact = pathOf(name);
  // Asked of the disk, not of the listing: a thumbnail written a moment ago
  // under this very name is found.
  if (RegularFile::IsRegular(exact)) return exact;
  const auto listing = CompanionFolderCache::ListingOf(folder_);
  const auto spellings = listing->constFind(name.toCaseFolded());
  if (spellings == listing->cend()) return {};
  for (const QString& spelling : *spellings) {
    if (spelling == name) {
      usable(exact);  // not regular (asked above): only the log line is wanted
      continue;
    }
    const QString path = pathOf(spelling);
    if (usable(path)) return path;
  }
  return {};
}

QString FindCompanionFile(const QString& path) {
  const int slash = path.lastIndexOf(u'/');
  if (slash < 0) return {};
  const TCompanionFiles finder(slash == 0 ? QStringLiteral("/") : path.left(slash));
  return finder.Find(path.mid(slash + 1));
}
