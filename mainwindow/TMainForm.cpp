#include "mainwindow/TMainForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <exception>

#include "core/DispatchLog.h"
#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "core/TSplashScreen.h"
#include "platform/log/Log.h"
#include "ui_TMainForm.h"

namespace {

const QString kSection = QStringLiteral("TMainForm");
// The windowed player takes nine tenths of the primary monitor.
constexpr double kWindowedShare = 0.9;

QString trueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

TMainForm::TMainForm(QWidget* owner) : QWidget(owner), ui_(std::make_unique<Ui::TMainForm>()) {
  ui_->setupUi(this);
  Log::MethodScope scope(QStringLiteral("Constructor"));
  GetFactory()->SetMainForm(this, this);

  if (TPropertyStorage::ReadBool(kSection, QStringLiteral("ShowSplash"), true)) {
    TSplashScreen* splash = GetFactory()->GetSplashScreen();
    splash->show();
    splash->repaint();
    Log::message(QStringLiteral("Main: Splash screen displayed"));
  }

  restartCmd.clear();

  SetupWindowMode();

  const bool enableDebug = TPropertyStorage::ReadString(kSection, QStringLiteral("EnableDebug"),
                                                        QStringLiteral("false")) == QStringLiteral("true");
  const bool detailedDebug = TPropertyStorage::ReadString(kSection, QStringLiteral("DetailedDebug"),
                                                          QStringLiteral("false")) == QStringLiteral("true");
  Log::setDebugSwitches(enableDebug, detailedDebug);

  Log::message(QStringLiteral("Main: Done"));
}

TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::SetupWindowMode() {
  windowed_ = CommandLineArgs.contains(QStringLiteral("windowed"));
  Log::message(QStringLiteral("Main: Is windowed = ") + trueFalse(windowed_));
  const QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* primary = QGuiApplication::primaryScreen();
  primaryMonitor = std::max(0, int(screens.indexOf(primary)));
  const QSize monitor = primary ? primary->geometry().size() : QSize(1024, 768);
  if (windowed_) {
    Log::message(QStringLiteral("Main: (W) Getting window position"));
    const int top = TPropertyStorage::ReadInteger(kSection, QStringLiteral("WindowTop"), 20);
    const int left = TPropertyStorage::ReadInteger(kSection, QStringLiteral("WindowLeft"), 20);
    Log::message(QStringLiteral("Main: (W) Setting client area"));
    resize(int(monitor.width() * kWindowedShare), int(monitor.height() * kWindowedShare));
    move(left, top);
    Log::message(QStringLiteral("Main: (W) Getting window position - DONE"));
  } else {
    Log::message(QStringLiteral("Main: (F) Getting window position"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    Log::message(QStringLiteral("Main: (F) Setting client area"));
    resize(monitor);
    const int top = TPropertyStorage::ReadInteger(kSection, QStringLiteral("FullTop"), 0);
    const int left = TPropertyStorage::ReadInteger(kSection, QStringLiteral("FullLeft"), 0);
    move(left, top);
    Log::message(QStringLiteral("Main: (F) Getting window position - DONE"));
  }
}

void TMainForm::ShowMainWindow() {
  if (windowed_) {
    show();
  } else {
    showFullScreen();
  }
}

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TMainForm::FormShow() {
  if (ApplicationClosing) {
    Log::message(QStringLiteral("Closing application: Destroyed"));
    close();
    return;
  }
  if (started_) return;
  Log::MethodScope scope(QStringLiteral("FormShow"));
  started_ = true;
  mainFormReady = true;
  GetFactory()->GetSplashScreen();
  GetFactory()->FreeSplashScreen();
  Log::message(QStringLiteral("Form Show done"));
}

void TMainForm::closeEvent(QCloseEvent* event) {
  bool canClose = false;
  FormCloseQuery(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  event->accept();
  // Closing the main window ends the message loop; queued, so a close
  // before the loop runs still ends it.
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void TMainForm::FormCloseQuery(bool& canClose) {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  canClose = ApplicationClosing || sessionEnding_ || checkExitPassword();
  if (canClose) CleanUp();
}

bool TMainForm::checkExitPassword() {
  // The access passwords guard the exit here once they exist.
  return true;
}

void TMainForm::CloseForSessionEnd() {
  sessionEnding_ = true;
  close();
}

void TMainForm::BringToFront() {
  Log::message(QStringLiteral("Application: Another instance asked to show the window"));
  if (isMinimized()) ShowMainWindow();
  raise();
  activateWindow();
}

void TMainForm::CleanUp() {
  CleanUpStarted = true;
  ApplicationClosing = true;
  // Once per run, whoever set the closing flag before: what it saves must be saved.
  if (cleanedUp_) return;
  cleanedUp_ = true;
  Log::message(QStringLiteral("CleanUp called"));
  try {
    QDir::setCurrent(APPDIR);
    if (started_) SaveWindowPlacement();
    Log::message(QStringLiteral("CleanUp done"));
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("Error in CleanUp: ") + QString::fromUtf8(e.what()));
  }
  try {
    DispatchLog(QStringLiteral("log.sil"));
  } catch (const std::exception& e) {
    ShowMessageDialog(QStringLiteral("Unable to dispatch log. Message=") + QString::fromUtf8(e.what()),
                      QStringLiteral("Error"), 16);
  }
}

void TMainForm::SaveWindowPlacement() {
  if (windowed_) {
    TPropertyStorage::WriteInteger(kSection, QStringLiteral("WindowTop"), y());
    TPropertyStorage::WriteInteger(kSection, QStringLiteral("WindowLeft"), x());
    TPropertyStorage::WriteInteger(kSection, QStringLiteral("WindowClientWidth"), width());
    TPropertyStorage::WriteInteger(kSection, QStringLiteral("WindowClientHeight"), height());
  } else {
    TPropertyStorage::WriteInteger(kSection, QStringLiteral("FullTop"), y());
    TPropertyStorage::WriteInteger(kSection, QStringLiteral("FullLeft"), x());
  }
}

void TMainForm::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  Log::message(QStringLiteral("FormDestroy: Args=") + CommandLineArgs + QStringLiteral(", restartCmd=") +
               restartCmd);
  CleanUp();
  RestartIfAsked();
}

void TMainForm::RestartIfAsked() {
  QProcess process;
  if (restartCmd.isEmpty()) {
    if (CommandLineArgs == QStringLiteral("mce")) {
      Log::message(QStringLiteral("FormDestroy: No Media Center shell on this system - not started"));
    }
    return;
  }
  if (restartCmd == kResetSettings) {
    QFile dataFolder(DATADIR);
    if (!dataFolder.moveToTrash()) {
      const int code = int(dataFolder.error());
      ShowMessageDialog(QStringLiteral("Unable to reset settings! Error code %1").arg(code),
                        QStringLiteral("Error"), 16);
      Log::error(
          QStringLiteral("Setting NOT deleted! Error code %1 (%2)").arg(code).arg(dataFolder.errorString()));
    }
    process.setProgram(QDir(APPDIR).filePath(QStringLiteral("TheQorvane")));
    QStringList arguments{QStringLiteral("restart")};
    if (windowed_) arguments << QStringLiteral("windowed");
    process.setArguments(arguments);
  } else {
    QStringList parts = QProcess::splitCommand(restartCmd);
    if (!parts.isEmpty()) process.setProgram(parts.takeFirst());
    process.setArguments(parts);
  }
  if (process.program().isEmpty() || !process.startDetached()) {
    Log::error(QStringLiteral("Unable to restart application. Error %1 (%2)")
                   .arg(int(process.error()))
                   .arg(process.errorString()));
  }
}
