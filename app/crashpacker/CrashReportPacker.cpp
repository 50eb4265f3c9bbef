/*
 * Packs files from the data folder into an archive beside them, in FileNames order, giving up at
 * the first archive error.
 */
#include "app/crashpacker/CrashReportPacker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/zip/ZipWriter.h"

QStringList CrashReportPacker::FileNames(const QString& reportName, const QString& logName) {
  return {reportName, logName, QStringLiteral("TheQorvane.ini"), QStringLiteral("Library.db"),
          QStringLiteral("usage.db")};
}

bool CrashReportPacker::Pack(const QString& dataFolder, const QString& reportName, const QString& logName,
                             QString* error) {
  const QDir folder(dataFolder);
  ZipWriter archive;
  // error is written only on failure, and must not be null then.
  if (!archive.Create(folder.filePath(ArchiveName()))) {
    *error = archive.LastError();
    return false;
  }
  for (const QString& name : FileNames(reportName, logName)) {
    QFile file(folder.filePath(name));
    // A folder of that name or an unreadable file is skipped too, and Pack can still return true.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) continue;
    if (!archive.Add(name, file.readAll())) {
      *error = archive.LastError();
      return false;
    }
  }
  if (!archive.Finish()) {
    *error = archive.LastError();
    return false;
  }
  return true;
}
