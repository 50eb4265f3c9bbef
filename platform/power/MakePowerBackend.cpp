/*
 * Reads QORVANE_POWER and returns a new backend owned by the caller, logging any choice other than
 * the default.
 */
#include "platform/power/MakePowerBackend.h"

#include <QString>

#include "platform/log/Log.h"
#include "platform/power/RecordingPower.h"
#include "platform/power/SystemPower.h"

std::unique_ptr<PowerBackend> MakePowerBackend() {
  const QString choice = qEnvironmentVariable("QORVANE_POWER");
  if (choice == QLatin1String("record")) {
    Log::message(QStringLiteral("Power: requests are recorded, nothing is switched off"));
    return std::make_unique<RecordingPower>();
  }
  // The match is exact, so "Record" is logged as unknown and gets the real system backend.
  if (!choice.isEmpty())
    Log::message(QStringLiteral("Power: unknown QORVANE_POWER <%1>, the system is used").arg(choice));
  return std::make_unique<SystemPower>();
}
