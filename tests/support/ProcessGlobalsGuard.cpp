#include "tests/support/ProcessGlobalsGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>

#include "core/CompanionFolderCache.h"
#include "core/DisplayNames.h"
#include "core/LibraryScanMode.h"
#include "core/ProcessValues.h"
#include "core/TOptionListModel.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"

namespace {

QString text(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString text(int value) { return QString::number(value); }
QString text(const QString& value) { return QLatin1Char('"') + value + QLatin1Char('"'); }
QString text(const void* value) { return value ? QStringLiteral("an object") : QStringLiteral("none"); }

template <typename T>
auto plainValue(T& global) {
  if constexpr (requires { global.load(); })
    return global.load();
  else
    return global;
}

}  // namespace

ProcessGlobalsGuard::ProcessGlobalsGuard() {
  // A process value: its text now is the baseline, and restoring sets it back.
  auto watch = [this](const char* name, auto& global) {
    const auto initial = plainValue(global);
    watched_.push_back({name, [&global] { return text(plainValue(global)); },
                        [&global, initial] { global = initial; }, text(initial)});
  };
  watch("ApplicationClosing", ApplicationClosing);
  watch("LibraryScanMode", LibraryScanMode);
  watch("FirstRun", FirstRun);
  watch("restartCmd", restartCmd);
  watch("CommandLineArgs", CommandLineArgs);
  watch("APPDIR", APPDIR);
  watch("DATADIR", DATADIR);
  watch("WindowsVersion", WindowsVersion);
  watch("ProgramVersion", ProgramVersion);
  watch("ProgramVersionNumber", ProgramVersionNumber);

  const bool firstLetter = FirstLetterToUppercase();
  watched_.push_back({"FirstLetterToUppercase()", [] { return text(FirstLetterToUppercase()); },
                      [firstLetter] { SetFirstLetterToUppercase(firstLetter); }, text(firstLetter)});
  // The settings dialog's option list: a test's model must go with the test.
  watched_.push_back({"TOptionListModel::Current()", [] { return text(TOptionListModel::Current()); }, [] {},
                      text(TOptionListModel::Current())});
  for (const char* variable : {"QORVANE_DATA_DIR", "QORVANE_APP_DIR"}) {
    const QByteArray initial = qgetenv(variable);
    const bool set = qEnvironmentVariableIsSet(variable);
    watched_.push_back({variable, [variable] { return text(QString::fromUtf8(qgetenv(variable))); },
                        [variable, initial, set] {
                          if (set)
                            qputenv(variable, initial);
                          else
                            qunsetenv(variable);
                        },
                        text(QString::fromUtf8(initial))});
  }
}

void ProcessGlobalsGuard::Install() {
  // Appended after the result printer, so its end-of-test failures are printed with the test.
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessGlobalsGuard);
}

void ProcessGlobalsGuard::OnTestStart(const ::testing::TestInfo&) {
  // What a test finds in the log, the cover folders' listings and the save seam
  // is its own.
  Log::memory().clear();
  CompanionFolderCache::ResetForTest();
  SavedFile::FailAfterBytesForTest(-1);
}

void ProcessGlobalsGuard::OnTestEnd(const ::testing::TestInfo&) {
  // Closing the main window queues the application's quit, so that a close before the message
  // loop runs still ends it. A test closes its window outside any loop: the queued quit would
  // end the next test's loop, and close its window, before anything happened there.
  if (QCoreApplication* application = QCoreApplication::instance())
    QCoreApplication::removePostedEvents(application, QEvent::MetaCall);
  for (const Watched& value : watched_) {
    const QString now = value.current();
    if (now == value.baseline) continue;
    ADD_FAILURE() << "the test left " << value.name << " at " << now.toStdString() << " (was "
                  << value.baseline.toStdString() << "); its fixture must put it back";
    value.restore();
  }
}
