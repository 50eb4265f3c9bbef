#include "platform/power/RecordingPower.h"

#include "platform/log/Log.h"

bool RecordingPower::PowerOff(int countdownSeconds, bool force) {
  return record(QStringLiteral("poweroff countdown=%1 force=%2").arg(countdownSeconds).arg(force ? 1 : 0),
                true);
}

bool RecordingPower::MonitorOff() { return record(QStringLiteral("monitor off"), true); }

void RecordingPower::Cancel() { record(QStringLiteral("cancel"), false); }

bool RecordingPower::record(const QString& call, bool refusable) {
  calls_ << call;
  const bool refused = refusable && refusing_;
  // The log line is what a check of the real binary reads.
  Log::message(QStringLiteral("Power: recorded ") + call +
               (refused ? QStringLiteral(" (refused)") : QString()));
  return !refused;
}
