#include "platform/power/SystemPower.h"

#include <QGuiApplication>
#include <algorithm>
#include <climits>

#include "platform/log/Log.h"
#include "platform/process/OutsideProgram.h"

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
  return RunOutsideProgram(QStringLiteral("Power"), program, arguments, SystemPowerTimes::kProgramTimeoutMs);
}
