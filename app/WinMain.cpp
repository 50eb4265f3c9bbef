#include "app/WinMain.h"

#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/CheckConfiguration.h"
#include "app/CrashHandler.h"
#include "app/SessionEnd.h"
#include "app/SingleInstance.h"
#include "app/TQorvaneApplication.h"
#include "app/TerminationSignals.h"
#include "core/DispatchLog.h"
#include "core/ProcessValues.h"
#include "core/ProgramFolders.h"
#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "core/TSplashScreen.h"
#include "jukebox/Jukebox.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"

namespace {

const QString kSettingsSection = QStringLiteral("SettingsForm");
const QString kConfigVersionKey = QStringLiteral("Config version");
// A restarted player waits this long for the closing one to let go of the
// instance lock, then runs without it.
constexpr int kRestartLockWaitMs = 3000;

QString programFileDate() {
  const QFileInfo program(QDir(APPDIR).filePath(QStringLiteral("TheQorvane")));
  const QDateTime modified = program.exists() ? program.lastModified() : QDateTime();
  return modified.isValid() ? modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                            : QStringLiteral("Unknown");
}

void writeBanner(const QString& date) {
  const QString hashes(60, QLatin1Char('#'));
  Log::message(hashes);
  Log::message(QStringLiteral("## Date : ") + date + QString(29, QLatin1Char(' ')) + QStringLiteral("##"));
  Log::message(QStringLiteral("## Starting application with parameters <") + CommandLineArgs +
               QStringLiteral(">") + QString(16, QLatin1Char(' ')) + QStringLiteral("##"));
  Log::message(QStringLiteral("## Windows Version <%1>").arg(WindowsVersion) + QString(35, QLatin1Char(' ')) +
               QStringLiteral("##"));
  Log::message(hashes);
  Log::message(QStringLiteral("APPDIR : ") + APPDIR);
  Log::message(QStringLiteral("DATADIR: ") + DATADIR);
  Log::message(QStringLiteral("Compiled without EurekaLog."));
}

}  // namespace

int WinMain(TQorvaneApplication& application, const QStringList& arguments, ProcessEnd end) {
  CommandLineArgs = arguments.join(QLatin1Char(' '));

  // The handlers were installed before main(); from here on a stop request
  // reaches the loop, and from the main window on it runs the whole exit path.
  TerminationSignals terminationSignals;
  // Made before the window that shows it, and gone after it.
  std::unique_ptr<Jukebox> jukebox;
  std::unique_ptr<TMainForm> mainForm;
  SessionEnd sessionEnd;
  std::unique_ptr<SingleInstance> instance;
  std::unique_ptr<TPropertyStorage> settings;
  QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &sessionEnd,
                   &SessionEnd::Request);

  try {
    // Stopped before anything was read: leave every file as it is.
    if (TerminationSignals::Requested()) return 0;

    APPDIR = ProgramFolder(QCoreApplication::applicationDirPath());
    DATADIR = DataFolder();
    QDir().mkpath(DATADIR);
    const QString programDate = programFileDate();
    WindowsVersion = 61;

    Log::memory().connect(QStringLiteral("mem(maxsize=3072)"));
    Log::memory().setEnabled(true);
    writeBanner(programDate);
    CrashHandler::Install(DATADIR, APPDIR, Log::memory().keepLinesInRing());

    instance = std::make_unique<SingleInstance>(DATADIR);
    const bool restarting = CommandLineArgs.contains(QStringLiteral("restart"));
    const SingleInstance::LockResult lock = instance->TryLock(restarting ? kRestartLockWaitMs : 0);
    if (lock == SingleInstance::LockResult::Unavailable) {
      Log::error(QStringLiteral("Application: Unable to lock the data folder <%1>").arg(DATADIR));
    }
    // Without a lock file (a read-only data folder) the socket of a running
    // player still answers, and still refuses this one.
    const bool otherRuns =
        lock == SingleInstance::LockResult::HeldByOther ||
        (lock == SingleInstance::LockResult::Unavailable && instance->OtherInstanceListens());
    if (otherRuns && !restarting) {
      instance->AskRunningInstanceToRaise();
      Log::message(QStringLiteral("Application: Another instance already running! Exiting this instance"));
      return 0;
    }
    if (!otherRuns && instance->Listen()) {
      QObject::connect(instance.get(), &SingleInstance::raiseRequested, &application, [&mainForm] {
        if (mainForm) mainForm->BringToFront();
      });
    }

    const QString settingsPath = QDir(DATADIR).filePath(QStringLiteral("TheQorvane.ini"));
    Log::message(QStringLiteral("Application: Importing settings <%1>").arg(settingsPath));
    settings = std::make_unique<TPropertyStorage>(settingsPath);

    Log::message(QStringLiteral("Application: Create splash screen"));
    ProgramVersion = GetFactory()->GetSplashScreen()->VersionLabel()->text();
    Log::message(QStringLiteral("Application: Running version <%1>").arg(ProgramVersion));
    ProgramVersionNumber = VersionNumberOf(ProgramVersion);
    CrashHandler::SetVersion(ProgramVersion);

    const int configVersion = TPropertyStorage::ReadInteger(kSettingsSection, kConfigVersionKey, -1);
    CheckConfiguration(configVersion);
    Log::message(QStringLiteral("Checking configuration done"));

    QGuiApplication::setApplicationDisplayName(QStringLiteral("The Qorvane"));
    application.setQuitOnLastWindowClosed(false);
    jukebox = std::make_unique<Jukebox>();
    mainForm = std::make_unique<TMainForm>(*jukebox);
    mainForm->ShowMainWindow();
    sessionEnd.SetWindow(mainForm.get());
    TerminationSignals::RaiseClosingAtOnce();
    application.exec();
    if (std::exception_ptr escaped = application.TakeEscapedException()) std::rethrow_exception(escaped);
    Log::message(QStringLiteral("Application: Done"));
  } catch (const std::exception& e) {
    const QString message = QString::fromUtf8(e.what());
    Log::error(QStringLiteral("Application: Caught exception: ") + message);
    ShowMessageDialog(message, QStringLiteral("Error"), 16);
  } catch (...) {
    Log::error(QStringLiteral("Application: Caught unknown exception"));
  }

  // A loop ended by an exception never closed the window: clean up now,
  // while the settings store still takes what the clean-up writes.
  if (mainForm) mainForm->CleanUp();
  // Whatever ended the run, nobody waits for a box from here on.
  ApplicationClosing = true;

  if (settings) {
    ProgramVersionNumber = VersionNumberOf(ProgramVersion);
    Log::message(
        QStringLiteral("Application: Updating configuration version to <%1>").arg(ProgramVersionNumber));
    TPropertyStorage::WriteInteger(kSettingsSection, kConfigVersionKey, ProgramVersionNumber);
  }
  Log::message(QStringLiteral("Application: Exit"));
  DeleteFactory();
  if (settings && !settings->Close()) {
    // The log written by the main window does not tell of this failure yet.
    try {
      DispatchLog(QStringLiteral("log.sil"));
    } catch (const std::exception& e) {
      ShowMessageDialog(QStringLiteral("Unable to dispatch log. Message=") + QString::fromUtf8(e.what()),
                        QStringLiteral("Error"), 16);
    }
  }
  settings.reset();
  // Let go of the lock before a restart starts the next player.
  instance.reset();
  if (end == ProcessEnd::LeaveMemoryToSystem) {
    if (mainForm) mainForm->FormDestroy();
    Log::message(QStringLiteral("Application: Memory left to the system"));
    std::fflush(nullptr);
    ::_exit(0);
  }
  mainForm.reset();
  return 0;
}
