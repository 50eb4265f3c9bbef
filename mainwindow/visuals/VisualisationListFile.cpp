/*
 * Turns the plug-in list file into name and path entries. Read() limits the stated count to the
 * entries found, makes each path absolute under the program folder and keeps it only when inside()
 * agrees. A refused entry is logged and skipped, so the result can be shorter than the count.
 */
#include "mainwindow/visuals/VisualisationListFile.h"

#include <QDir>
#include <algorithm>
#include <limits>

#include "core/FileSizeCaps.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kVisuals = QStringLiteral("Visuals");
const QString kNamePrefix = QStringLiteral("VisualName_");
const QString kPathPrefix = QStringLiteral("VisualPath_");
const QString kUnknown = QStringLiteral("UNKNOWN");
// A list of plug-ins is a few lines: more than this is not a list anyone wrote.
constexpr qint64 kListCap = 1 * FileSizeCaps::kMiB;

// One past the highest entry number the section holds, so a huge Count costs nothing.
int entriesPresent(const IniDocument& file) {
  int present = 0;
  for (const QString& key : file.keys(kVisuals)) {
    for (const QString& prefix : {kNamePrefix, kPathPrefix}) {
      if (!key.startsWith(prefix, Qt::CaseInsensitive)) continue;
      bool number = false;
      const int index = key.mid(prefix.size()).toInt(&number);
      // The highest number decides, not how many keys there are: VisualName_0 and VisualPath_4
      // alone give 5. The upper limit keeps index + 1 from overflowing.
      if (number && index >= 0 && index < std::numeric_limits<int>::max()) present = std::max(present, index + 1);
    }
  }
  return present;
}

bool inside(const QString& path, const QString& folder) {
  // The slash is part of the comparison, so /app2/x does not count as inside /app. The path must
  // already be cleaned by the caller.
  const QString cleanFolder = QDir::cleanPath(folder);
  return path == cleanFolder || path.startsWith(cleanFolder + QLatin1Char('/'));
}

}  // namespace

namespace VisualisationListFile {

QList<VisualisationEntry> Read(const QString& path, const QString& appDir) {
  IniDocument file;
  if (!file.load(path, kListCap)) {
    if (!file.loadRefusal().isEmpty()) Log::error(file.loadRefusal());
    return {};
  }
  // A Count of 1000000 with three entries reads three; zero or a negative one reads none.
  const int count = std::min(file.readInteger(kGeneral, QStringLiteral("Count"), 0), entriesPresent(file));
  QList<VisualisationEntry> entries;
  for (int i = 0; i < count; ++i) {
    const QString number = QString::number(i);
    const QString relative = file.readString(kVisuals, kPathPrefix + number, kUnknown);
    // Backslashes become slashes first, so that cleanPath() also resolves a "..\" step before
    // inside() compares.
    const QString full = QDir::cleanPath(appDir + QLatin1Char('/') + QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!inside(full, appDir)) {
      Log::error(QStringLiteral("Visuals: the plug-in <") + relative + QStringLiteral("> lies outside the program folder"));
      continue;
    }
    entries.append({file.readString(kVisuals, kNamePrefix + number, kUnknown), full});
  }
  return entries;
}

}  // namespace VisualisationListFile
