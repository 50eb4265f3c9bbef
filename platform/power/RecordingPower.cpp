#include "platform/power/RecordingPower.h"

#include "platform/log/Log.h"
#include "platform/power/SystemPower.h"

bool RecordingPower::PowerOff(int countdownSeconds, bool force) {
  return record(QStringLiteral("poweroff countdown=%1 force=%2").arg(countdownSeconds).arg(force ? 1 : 0),
                SystemPower::PowerOffCommand(force), true);
}

bool RecordingPower::MonitorOff() {
  return record(QStringLiteral("monitor off"), SystemPower::MonitorOffCommand(), true);
}

void RecordingPower::Cancel() { record(QStringLiteral("cancel"), {}, false); }

bool RecordingPower::record(const QString& call, const QStringList& systemCommand, bool refusable) {
  calls_ << call;
  const bool refused = refusable && refusing_;
  // The log line is what a check of the real binary reads, with the program
  // the system backend would have run.
  QString line = QStringLiteral("Power: recorded ") + call;
  if (!systemCommand.isEmpty()) line += QStringLiteral(" <%1>").arg(systemCommand.join(QLatin1Char(' ')));
  if (refused) line += QStringLiteral(" (refused)");
  Log::message(line);
  return !refused;
}
