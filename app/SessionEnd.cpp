#include "app/SessionEnd.h"

#include <QThread>

#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"

namespace {
int loopLevel() { return int(QThread::currentThread()->loopLevel()); }
}  // namespace

SessionEnd::SessionEnd() {
  retry_.setInterval(kRetryMs);
  connect(&retry_, &QTimer::timeout, this, &SessionEnd::tryClose);
}

void SessionEnd::SetWindow(TMainForm* window) {
  window_ = window;
  ownLoopLevel_ = loopLevel() + 1;
  if (requested_) tryClose();
}

void SessionEnd::Request(int signalNumber) {
  Log::message(QStringLiteral("Application: Signal <%1> received - closing").arg(signalNumber));
  // From now on no box waits for an answer.
  ApplicationClosing = true;
  if (!requested_) waited_.start();
  requested_ = true;
  tryClose();
}

void SessionEnd::tryClose() {
  if (closed_) return;
  // Again on every try: a dialog may have opened right after the last was answered.
  AnswerOpenDialogs();
  const bool nested = loopLevel() > ownLoopLevel_;
  if (!window_ || (nested && !waited_.hasExpired(kMostWaitMs))) {
    if (!retry_.isActive()) retry_.start();
    return;
  }
  if (nested) {
    Log::error(QStringLiteral("Application: A loop below did not end within %1 ms - closing inside it")
                   .arg(kMostWaitMs));
  }
  retry_.stop();
  closed_ = true;
  window_->CloseForSessionEnd();
}
