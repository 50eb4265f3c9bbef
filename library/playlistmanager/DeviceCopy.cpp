#include "library/playlistmanager/DeviceCopy.h"

#include <QFileInfo>
#include <QThread>

DeviceCopy::DeviceCopy(DeviceCopyObserver& observer, QObject* parent) : QObject(parent), observer_(observer) {}

DeviceCopy::~DeviceCopy() = default;

bool DeviceCopy::Start(const QStringList&, const QString&) {
  observer_.CopyEnded(DeviceCopyResult{});
  return true;
}

void DeviceCopy::Cancel() { cancel_ = true; }

bool DeviceCopy::IsRunning() const { return false; }

void DeviceCopy::Wait() {}

QString DeviceCopy::DestinationOf(const QString& folder, const QString& file) {
  const QString name = QFileInfo(file).fileName();
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}
