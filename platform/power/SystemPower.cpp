#include "platform/power/SystemPower.h"

#include <QGuiApplication>
#include <QProcess>
#include <algorithm>
#include <climits>

#include "platform/log/Log.h"

namespace SystemPowerTimes {
// An outside program that has not answered by then is taken as refused.
constexpr int kProgramTimeoutMs = 5000;
// The longest countdown a timer of milliseconds can hold.
constexpr int kLongestCountdownSeconds = INT_MAX / 1000;
}  // namespace SystemPowerTimes

SystemPower::SystemPower() {
  countdown_.setSingleShot(true);
  QObject::connect(&countdown_, &QTimer::timeout, &countdown_, [this] { powerOffNow(pendingForce_); });
}

SystemPower::~SystemPower() { countdown_.stop(); }

bool SystemPower::PowerOff(int countdownSeconds, bool force) {
  // A second press during the countdown would otherwise power off twice.
  if (countdown_.isActive()) {
    Log::message(QStringLiteral("Power: a shutdown is already counting down, the request is not repeated"));
    return true;
  }
  if (countdownSeconds <= 0) return powerOffNow(force);
  const int seconds = std::min(countdownSeconds, SystemPowerTimes::kLongestCountdownSeconds);
  pendingForce_ = force;
  countdown_.start(seconds * 1000);
  Log::message(QStringLiteral("Power: The computer will shutdown in %1 seconds").arg(seconds));
  return true;
}

void SystemPower::Cancel() {
  if (!countdown_.isActive()) return;
  countdown_.stop();
  Log::message(QStringLiteral("Power: the shutdown countdown was cancelled"));
}

QStringList SystemPower::PowerOffCommand(bool force) {
  // Without force systemctl refuses while another program inhibits the shutdown.
  return {QStringLiteral("systemctl"), QStringLiteral("poweroff"),
          force ? QStringLiteral("--check-inhibitors=no") : QStringLiteral("--check-inhibitors=yes")};
}

QStringList SystemPower::MonitorOffCommand() {
  return {QStringLiteral("xset"), QStringLiteral("dpms"), QStringLiteral("force"), QStringLiteral("off")};
}

bool SystemPower::powerOffNow(bool force) {
  const QStringList command = PowerOffCommand(force);
  return run(command.first(), command.mid(1));
}

bool SystemPower::MonitorOff() {
  const QString platform = QGuiApplication::platformName();
  // Only an X server takes the DPMS request; Wayland compositors each have their own.
  if (platform != QLatin1String("xcb")) {
    Log::message(
        QStringLiteral("Power: the monitor cannot be switched off on the <%1> display").arg(platform));
    return false;
  }
  const QStringList command = MonitorOffCommand();
  return run(command.first(), command.mid(1));
}

bool SystemPower::run(const QString& program, const QStringList& arguments) {
  const QString command = (QStringList{program} + arguments).join(QLatin1Char(' '));
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(SystemPowerTimes::kProgramTimeoutMs)) {
    Log::error(QStringLiteral("Power: <%1> could not be started: %2").arg(command, process.errorString()));
    return false;
  }
  if (!process.waitForFinished(SystemPowerTimes::kProgramTimeoutMs)) {
    process.kill();
    process.waitForFinished(1000);
    Log::error(QStringLiteral("Power: <%1> did not finish within %2 seconds")
                   .arg(command)
                   .arg(SystemPowerTimes::kProgramTimeoutMs / 1000));
    return false;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    Log::error(QStringLiteral("Power: <%1> failed with exit code %2: %3")
                   .arg(command)
                   .arg(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1)
                   .arg(errors));
    return false;
  }
  return true;
}
