#include "library/SavedQueueLines.h"

#include <QFileInfo>

#include "library/PlaylistLines.h"

namespace SavedQueueLines {

namespace {

constexpr int kLinesAfterPath = 4;

}  // namespace

Sorted Sort(const QStringList& lines, const QStringList& rootPaths, const QStringList& rootNames) {
  Sorted sorted;
  qsizetype i = 0;
  while (i < lines.size()) {
    const QString path = PlaylistLines::PathOf(lines[i], rootPaths, rootNames);
    if (path.isEmpty()) {
      ++i;
      continue;
    }
    qsizetype end = i + 1;
    while (end < lines.size() && end - i <= kLinesAfterPath &&
           PlaylistLines::PathOf(lines[end], rootPaths, rootNames).isEmpty())
      ++end;
    // A dangling link counts as missing: its target may be on the disk that is away.
    if (QFileInfo::exists(path)) {
      ++sorted.found;
    } else {
      ++sorted.missing;
      sorted.missingLines << lines.mid(i, end - i);
    }
    i = end;
  }
  return sorted;
}

}  // namespace SavedQueueLines
