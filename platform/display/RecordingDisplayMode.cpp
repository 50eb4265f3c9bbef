#include "platform/display/RecordingDisplayMode.h"

#include "platform/display/SystemDisplayMode.h"
#include "platform/log/Log.h"

bool RecordingDisplayMode::ApplyMode(const QString& outputName, int width, int height, double refreshRate) {
  const QString call = QStringLiteral("mode %1 %2x%3@%4")
                           .arg(outputName)
                           .arg(width)
                           .arg(height)
                           .arg(QString::number(refreshRate));
  calls_ << call;
  // The log line is what a check of the real binary reads, with the command
  // the system backend would have run.
  QString line =
      QStringLiteral("Display: recorded %1 <%2>")
          .arg(call,
               SystemDisplayMode::ModeCommand(outputName, width, height, refreshRate).join(QLatin1Char(' ')));
  if (refusing_) line += QStringLiteral(" (refused)");
  Log::message(line);
  return !refusing_;
}
