#include "platform/display/SystemDisplayMode.h"

#include <QGuiApplication>
#include <QProcess>

#include "platform/log/Log.h"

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
  const QString command = (QStringList{program} + arguments).join(QLatin1Char(' '));
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(programTimeoutMs_)) {
    Log::error(QStringLiteral("Display: <%1> could not be started: %2").arg(command, process.errorString()));
    return false;
  }
  if (!process.waitForFinished(programTimeoutMs_)) {
    process.kill();
    process.waitForFinished(1000);
    Log::error(
        QStringLiteral("Display: <%1> did not finish within %2 ms").arg(command).arg(programTimeoutMs_));
    return false;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    Log::error(QStringLiteral("Display: <%1> failed with exit code %2: %3")
                   .arg(command)
                   .arg(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1)
                   .arg(errors));
    return false;
  }
  return true;
}
