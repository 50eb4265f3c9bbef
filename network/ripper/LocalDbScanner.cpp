#include "network/ripper/LocalDbScanner.h"

#include <QDirIterator>
#include <QFileInfo>

#include "core/ProcessValues.h"

LocalDbScanner::~LocalDbScanner() {
  stop_ = true;
  wait();
}

void LocalDbScanner::Scan(const QString& folder) {
  if (isRunning()) return;
  folder_ = folder;
  stop_ = false;
  start();
}

void LocalDbScanner::run() {
  // The database's mask is "*to*.*" as Windows reads it: the trailing ".*" also takes a name
  // without any dot, which is how the range files ("00to1f") are named. So: names holding "to".
  // QDir's filter matches wildcards anywhere in the name, unlike the library's walker, whose
  // masks take only "*.ext".
  QDirIterator walk(folder_, {QStringLiteral("*to*")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                    QDirIterator::Subdirectories);
  while (walk.hasNext() && !stop_ && !ApplicationClosing) {
    const QFileInfo file = walk.nextFileInfo();
    if (!file.isFile() || file.isSymLink()) continue;
    emit LocalDBScanFileFound(file.path(), file.filePath());
  }
  emit LocalDBScanReady();
}
