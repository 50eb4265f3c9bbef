#include "library/playlistmanager/DeviceCopy.h"

#include <QThread>

#include "library/playlistmanager/FolderCopy.h"

DeviceCopy::DeviceCopy(DeviceCopyObserver& observer, QObject* parent)
    : QObject(parent), observer_(observer) {}

DeviceCopy::~DeviceCopy() {
  cancel_ = true;
  Wait();
  // The calls the worker queued go with this object, unheard.
}

bool DeviceCopy::Start(const QStringList& files, const QString& folder) {
  if (running_) return false;
  cancel_ = false;
  running_ = true;
  thread_.reset(QThread::create([this, files, folder] {
    const DeviceCopyResult result = FolderCopy::Run(files, folder, *this, cancel_);
    // Through this object, so a copy destroyed meanwhile drops the call.
    QMetaObject::invokeMethod(
        this, [this, result] { Finish(result); }, Qt::QueuedConnection);
  }));
  thread_->setObjectName(QStringLiteral("DeviceCopy"));
  thread_->start();
  return true;
}

void DeviceCopy::Cancel() { cancel_ = true; }

void DeviceCopy::Wait() {
  if (thread_) thread_->wait();
}

QString DeviceCopy::DestinationOf(const QString& folder, const QString& file) {
  return FolderCopy::DestinationOf(folder, file);
}

void DeviceCopy::FileStarted(const QString& fileName) {
  QMetaObject::invokeMethod(
      this, [this, fileName] { observer_.FileStarted(fileName); }, Qt::QueuedConnection);
}

void DeviceCopy::Finish(DeviceCopyResult result) {
  // The worker posted this as its last step and is returning.
  Wait();
  thread_.reset();
  // A Cancel pressed after the last file still answers as cancelled: the operator asked.
  result.cancelled = result.cancelled || cancel_;
  running_ = false;
  // Last: the observer may start the next copy, or let this one go.
  observer_.CopyEnded(result);
}
