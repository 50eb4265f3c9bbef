#include "core/DispatchLog.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "platform/log/Log.h"

void DispatchLog(const QString& fileName) {
  QFile file(QDir(DATADIR).filePath(fileName));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw std::runtime_error(
        QStringLiteral("Unable to create log file <%1>: %2").arg(file.fileName(), file.errorString()).toStdString());
  }
  try {
    Log::message(QStringLiteral("Creating log file <%1>").arg(fileName));
    Log::message(QStringLiteral("Dispatching log"));
    if (!Log::memory().writeTo(file)) throw std::runtime_error(file.errorString().toStdString());
    Log::message(QStringLiteral("Log dispatched"));
  } catch (const std::exception& e) {
    ShowMessageDialog(QStringLiteral("Unable to dispatch log. Message=") + QString::fromStdString(e.what()),
                      QStringLiteral("Error"), 16);
  }
  file.close();
}
