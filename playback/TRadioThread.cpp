#include "playback/TRadioThread.h"

TRadioThread::TRadioThread(const QString& url, bool createSuspended) : url_(url) {
  connect(this, &QThread::finished, this, &QObject::deleteLater);
  if (!createSuspended) start();
}

TRadioThread::~TRadioThread() = default;

void TRadioThread::run() {
  // The connection to the station is opened here.
}
