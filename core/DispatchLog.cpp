/*
 * Saves the log held in memory as UTF-8 text in the data folder, and logs a failure before
 * throwing it.
 */
#include "core/DispatchLog.h"

#include <QDir>
#include <stdexcept>

#include "core/ProcessValues.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"

void DispatchLog(const QString& fileName) {
  const QString path = QDir(DATADIR).filePath(fileName);
  Log::message(QStringLiteral("Creating log file <%1>").arg(fileName));
  Log::message(QStringLiteral("Dispatching log"));
  QString reason;
  // The text is taken here, so the closing message below cannot be in the file.
  if (!SavedFile::Save(path, Log::memory().toText().toUtf8(), &reason)) {
    const QString failure = SavedFile::FailureText(path, reason);
    Log::error(failure);
    throw std::runtime_error(failure.toStdString());
  }
  Log::message(QStringLiteral("Log dispatched"));
}
