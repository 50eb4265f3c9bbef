#include "app/CheckConfiguration.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <exception>

#include "core/CopyConfigurationFile.h"
#include "core/ProcessValues.h"
#include "platform/log/Log.h"

namespace {

// Configurations older than this lose their font settings.
constexpr int kFontResetVersion = 5000;

// True only when the installer's flag file was there and is gone now: a flag
// file that cannot be deleted (a read-only program folder) would otherwise
// make every later start a new installation.
bool takeNewInstallationFlag() {
  const QString flag = QDir(APPDIR).filePath(QStringLiteral("newInstallation.ini"));
  if (!QFile::exists(flag)) return false;
  Log::message(QStringLiteral("Installation is new"));
  // unlink directly: the log names the system's error code, which QFile does not give.
  if (::unlink(QFile::encodeName(flag).constData()) == 0) return true;
  Log::error(QStringLiteral("Unable to delete file(1): Error=<%1>").arg(errno));
  return false;
}

}  // namespace

void CheckConfiguration(int configVersion) {
  try {
    Log::message(QStringLiteral("Checking configuration"));
    const bool newInstallation = takeNewInstallationFlag();
    if (newInstallation) QFile::remove(QDir(DATADIR).filePath(QStringLiteral("keyboard.ini")));

    const bool sameVersion = configVersion != -1 && configVersion == ProgramVersionNumber;
    CopyConfigurationFile(QStringLiteral("vis.ini"), false, newInstallation);
    CopyConfigurationFile(QStringLiteral("Visuals.ini"), false, newInstallation);
    CopyConfigurationFile(QStringLiteral("languages"), true, !sameVersion || newInstallation);

    Log::message(QStringLiteral("MCE destination: none - Media Center entry files skipped on this system"));

    if (configVersion < kFontResetVersion) {
      Log::message(
          QStringLiteral("Old configuration <%1> - Resetting settings to default").arg(configVersion));
      QFile::remove(QDir(DATADIR).filePath(QStringLiteral("Fonts_The Qorvane.ini")));
      QFile::remove(QDir(DATADIR).filePath(QStringLiteral("FontsWindowed_The Qorvane.ini")));
      FirstRun = true;
    }
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("ERROR: Unable to check configuration - ") + QString::fromUtf8(e.what()));
  }
}
