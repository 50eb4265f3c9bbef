/*
 * Asks the environment variable first and the desktop second, and returns null when neither gives
 * a tray, so callers must check the result.
 */
#include "platform/tray/MakeTrayIcon.h"

#include <QSystemTrayIcon>

#include "platform/log/Log.h"
#include "platform/tray/StandInTrayIcon.h"
#include "platform/tray/SystemTrayIcon.h"

std::unique_ptr<TrayIcon> MakeTrayIcon(const QIcon& icon) {
  const QString choice = qEnvironmentVariable("QORVANE_TRAY");
  if (choice == QLatin1String("standin")) {
    Log::message(QStringLiteral("Tray: a stand-in notification area is used"));
    return std::make_unique<StandInTrayIcon>(icon);
  }
  // An unknown value is only logged; the choice then goes on as if the variable were unset.
  if (!choice.isEmpty())
    Log::message(QStringLiteral("Tray: unknown QORVANE_TRAY <%1>, the desktop's is used").arg(choice));
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return nullptr;
  return std::make_unique<SystemTrayIcon>(icon);
}
