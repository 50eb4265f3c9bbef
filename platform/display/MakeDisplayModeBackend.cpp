/*
 * Chooses how display modes are changed, reading the environment anew at each call and logging any
 * setting other than an empty one.
 */
#include "platform/display/MakeDisplayModeBackend.h"

#include <QString>

#include "platform/display/RecordingDisplayMode.h"
#include "platform/display/SystemDisplayMode.h"
#include "platform/log/Log.h"

std::unique_ptr<DisplayModeBackend> MakeDisplayModeBackend() {
  const QString choice = qEnvironmentVariable("QORVANE_DISPLAY");
  // The match is exact, so "Record" is logged as unknown and the system is used.
  if (choice == QLatin1String("record")) {
    Log::message(QStringLiteral("Display: mode changes are recorded, no monitor is switched"));
    return std::make_unique<RecordingDisplayMode>();
  }
  if (!choice.isEmpty())
    Log::message(QStringLiteral("Display: unknown QORVANE_DISPLAY <%1>, the system is used").arg(choice));
  return std::make_unique<SystemDisplayMode>();
}
