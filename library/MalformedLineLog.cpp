/*
 * Counts each report, logs the first 20 and leaves the rest to Close: 25 reports end in "and 5
 * more".
 */
#include "library/MalformedLineLog.h"

#include "platform/log/Log.h"

MalformedLineLog::MalformedLineLog(QString prefix) : prefix_(std::move(prefix)) {}

void MalformedLineLog::Report(const QString& text) {
  if (++count_ <= kLoggedLines) Log::error(text);
}

void MalformedLineLog::Close() {
  if (count_ > kLoggedLines) {
    Log::error(QStringLiteral("%1: … and %2 more malformed lines").arg(prefix_).arg(count_ - kLoggedLines));
  }
}
