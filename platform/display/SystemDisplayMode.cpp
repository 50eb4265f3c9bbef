#include "platform/display/SystemDisplayMode.h"

#include <QGuiApplication>

#include "platform/log/Log.h"
#include "platform/process/OutsideProgram.h"

SystemDisplayMode::SystemDisplayMode(int programTimeoutMs) : programTimeoutMs_(programTimeoutMs) {}

QStringList SystemDisplayMode::ModeCommand(const QString& outputName, int width, int height,
                                           double refreshRate) {
  QStringList command{QStringLiteral("xrandr"), QStringLiteral("--output"), outputName,
                      QStringLiteral("--mode"), QStringLiteral("%1x%2").arg(width).arg(height)};
  // Without a rate xrandr takes the output's preferred one for that size.
  // QString::number writes "59.95" and "85", whatever the locale.
  if (refreshRate > 0) command << QStringLiteral("--rate") << QString::number(refreshRate);
  return command;
}

bool SystemDisplayMode::ApplyMode(const QString& outputName, int width, int height, double refreshRate) {
  const QString platform = QGuiApplication::platformName();
  // xrandr speaks to an X server only; Wayland compositors each have their own way.
  if (platform != QLatin1String("xcb")) {
    Log::message(QStringLiteral("Display: the mode of <%1> cannot be changed on the <%2> display")
                     .arg(outputName, platform));
    return false;
  }
  const QStringList command = ModeCommand(outputName, width, height, refreshRate);
  return run(command.first(), command.mid(1));
}

bool SystemDisplayMode::run(const QString& program, const QStringList& arguments) {
  return RunOutsideProgram(QStringLiteral("Display"), program, arguments, programTimeoutMs_);
}
