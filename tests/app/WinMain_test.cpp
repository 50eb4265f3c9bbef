// The entry routine run inside the test process, for what a child process
// cannot show: an exception in the message loop, the second start's own log.

#include "app/WinMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <stdexcept>

#include "app/SingleInstance.h"
#include "app/TQorvaneApplication.h"
#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "core/TQuivFactory.h"
#include "library/TRootNameForm.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "settings/TSettingsForm.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/app/PlayerFolders.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Calls the program's entry routine inside the test process, on the application object the tests
// already have, and judges it by its return value, the in-memory log and the files left in the
// test's folders. WinMain returns only once the player has ended, so whatever has to happen during
// a run is planted beforehand as a timer that fires when the message loop turns. The closing flag,
// the restart command and the log are shared by the whole process, so SetUp resets them and points
// the environment at the test's folders before each run.
class WinMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationClosing = false;
    FirstRun = false;
    restartCmd.clear();
    Log::memory().clear();
    folders.exportToEnvironment();
  }
  // The exit path leaves the closing flags set; the next test starts a fresh run.
  void TearDown() override {
    ApplicationClosing = false;
  }
  // The cast is unchecked: the test program has to create its application as a TQorvaneApplication
  // before these tests run.
  static TQorvaneApplication& application() { return *static_cast<TQorvaneApplication*>(qApp); }

  ScopedProcessValues processValues;
  PlayerFolders folders;
};

}  // namespace

TEST_F(WinMainTest, AnExceptionInTheMessageLoopStillRunsTheWholeExitPath) {
  QTimer::singleShot(0, [] { throw std::runtime_error("broken handler"); });
  QString boxText;
  // The exception's text is shown in a modal box, which would hold the run until someone answers;
  // this presses Ok and keeps the text for the check below.
  MessageBoxAnswerer answerer(QMessageBox::Ok, [&](QMessageBox& box) { boxText = box.text(); });

  EXPECT_EQ(WinMain(application(), {}), 0);

  EXPECT_EQ(boxText, QStringLiteral("broken handler"));
  const QString log = Log::memory().toText();
  EXPECT_TRUE(log.contains(QStringLiteral("Application: Caught exception: broken handler")));
  // The "Done" line belongs to a loop that ended normally. Its absence beside the "Exit" line
  // shows that the exception skipped the one but not the rest of the way out.
  EXPECT_FALSE(log.contains(QStringLiteral("Application: Done")));
  EXPECT_TRUE(log.contains(QStringLiteral("Application: Exit")));
  const QByteArray settings = readText(folders.data(QStringLiteral("TheQorvane.ini")));
  EXPECT_TRUE(settings.contains("Config version=" +
                                QByteArray::number(VersionNumberOf(QStringLiteral(QORVANE_VERSION)))));
  // The window's own clean-up ran too: its log file is there.
  EXPECT_TRUE(readText(folders.data(QStringLiteral("log.sil"))).contains("CleanUp done"));
}

TEST_F(WinMainTest, ASecondStartRaisesTheRunningPlayerAndTouchesNoFile) {
  const QByteArray settingsBefore = "[TMainForm]\r\nShowSplash=0\r\n";
  writeText(folders.data(QStringLiteral("TheQorvane.ini")), settingsBefore);
  // This object plays the first player: it holds the lock for the same data folder and listens, so
  // WinMain finds the folder taken and has someone to send its request to.
  SingleInstance running(folders.dataDir());
  ASSERT_EQ(running.TryLock(), SingleInstance::LockResult::Acquired);
  ASSERT_TRUE(running.Listen());
  int raised = 0;
  QObject::connect(&running, &SingleInstance::raiseRequested, [&raised] { ++raised; });

  // No timer is planted here to close a player, so the call comes back only if the second start
  // gives up by itself.
  EXPECT_EQ(WinMain(application(), {}), 0);

  EXPECT_TRUE(Log::memory().toText().contains(
      QStringLiteral("Application: Another instance already running! Exiting this instance")));
  EXPECT_FALSE(Log::memory().toText().contains(QStringLiteral("Application: Importing settings")));
  EXPECT_EQ(readText(folders.data(QStringLiteral("TheQorvane.ini"))), settingsBefore);
  EXPECT_EQ(readText(folders.data(QStringLiteral("log.sil"))), QByteArrayLiteral("<absent>"));
  // The request is delivered through the event loop and may not have arrived when WinMain returns,
  // hence the wait.
  EXPECT_TRUE(QTest::qWaitFor([&raised] { return raised == 1; }, 5000));
}

TEST_F(WinMainTest, SigintClosesThePlayerLikeTheExitCommand) {
  // The signal is raised from inside the loop, when WinMain has installed its handler; without
  // one, SIGINT's default action would end the whole test process.
  QTimer::singleShot(0, [] { std::raise(SIGINT); });
  EXPECT_EQ(WinMain(application(), {}), 0);
  const QString log = Log::memory().toText();
  EXPECT_TRUE(log.contains(QStringLiteral("Application: Signal <2> received - closing")));
  EXPECT_TRUE(log.contains(QStringLiteral("Application: Done")));
  EXPECT_TRUE(readText(folders.data(QStringLiteral("TheQorvane.ini"))).contains("Config version="));
}

TEST_F(WinMainTest, TheExitPathRunsInItsFixedOrder) {
  const QString missingProgram = folders.app(QStringLiteral("missing-program"));
  QTimer::singleShot(0, [&missingProgram] {
    // Created only so that the factory has this form to delete, which gives the order below its
    // "Deleting" line.
    GetFactory()->GetCoverForm();
    // A program that does not exist makes the restart fail, so the last step leaves an error line
    // and starts nothing.
    restartCmd = missingProgram;
    GetFactory()->GetMainForm()->CloseForSessionEnd();
  });
  EXPECT_EQ(WinMain(application(), {}), 0);

  const QString log = Log::memory().toText();
  const QString steps[] = {
      QStringLiteral("Application: Done"),
      QStringLiteral("Application: Updating configuration version to <%1>")
          .arg(VersionNumberOf(QStringLiteral(QORVANE_VERSION))),
      QStringLiteral("Application: Exit"),
      QStringLiteral("Factory: Deleting <TCoverForm>"),
      QStringLiteral("FormDestroy: Args=, restartCmd=") + missingProgram,
      QStringLiteral("Unable to restart application. Error "),
  };
  // Starting at -1 lets the first line stand at position 0. A missing line is also found at -1,
  // which is never greater than the previous position, so absence fails just like wrong order:
  // after a step at 400, both 250 and -1 fail.
  qsizetype previous = -1;
  for (const QString& step : steps) {
    SCOPED_TRACE(qPrintable(step));
    const qsizetype at = log.indexOf(step);
    EXPECT_GT(at, previous);
    previous = at;
  }
  EXPECT_TRUE(readText(folders.data(QStringLiteral("TheQorvane.ini"))).contains("Config version="));
}

namespace {

// A modal question of the running player, opened the way its own code opens it.
struct OpenQuestionCase {
  const char* name;
  // Returns only when the question has been answered, which lets the test log a line at the moment
  // the caller gets control back.
  std::function<void()> open;
  // The class of the window that waits for the answer.
  const char* windowClass;
};

const OpenQuestionCase kOpenQuestionCases[] = {
    {"a message box, as a tick opens one",
     [] { ShowMessageDialog(QStringLiteral("Error getting song length"), QStringLiteral("Error"), 16); },
     "QMessageBox"},
    {"the settings dialog's folder picker",
     [] { GetFactory()->GetSettingsForm()->AddRootButtonClick(); }, "QFileDialog"},
    {"the root name dialog",
     [] { GetFactory()->GetRootNameForm()->AskName(QStringLiteral("/m/Music"), QStringLiteral("Music")); },
     "TRootNameForm"},
};

}  // namespace

TEST_F(WinMainTest, SigtermBehindAnOpenQuestionAnswersItThenClosesOnceTheStackIsBackInTheLoop) {
  for (const OpenQuestionCase& c : kOpenQuestionCases) {
    SCOPED_TRACE(c.name);
    // Every case is a run of its own, so the flags and the log are reset here and not just once
    // for the test. It must come before the export below, because SetUp exports the fixture's
    // folders and the case's own have to win.
    SetUp();
    PlayerFolders run;
    run.exportToEnvironment();
    QString openClass;
    QTimer::singleShot(0, [&c] {
      c.open();
      Log::message(QStringLiteral("Test: The question's caller goes on"));
    });
    // The signal comes while the question waits, through the handler the program installs.
    QTimer poll;
    poll.setInterval(5);
    // The poll keeps firing while the question is open because a modal window runs an event loop
    // of its own.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      // The stored class name doubles as a mark that the signal was sent: the poll fires every 5
      // ms, but SIGTERM is raised only for the first modal window seen.
      if (!modal || !openClass.isEmpty()) return;
      openClass = QString::fromLatin1(modal->metaObject()->className());
      std::raise(SIGTERM);
    });
    poll.start();

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(WinMain(application(), {}), 0);
    EXPECT_LT(clock.elapsed(), 5000);
    poll.stop();

    EXPECT_EQ(openClass, QString::fromLatin1(c.windowClass));
    const QString log = Log::memory().toText();
    // The clean-up ran once, after the code that opened the question had got control back.
    const qsizetype signal = log.indexOf(QStringLiteral("Application: Signal <15> received - closing"));
    const qsizetype callerGoesOn = log.indexOf(QStringLiteral("Test: The question's caller goes on"));
    const qsizetype cleanUp = log.indexOf(QStringLiteral("CleanUp called"));
    // Anchors the chain: once the signal's line is known to exist, a later line that is missing
    // gives -1 and fails its own comparison.
    EXPECT_GE(signal, 0);
    EXPECT_GT(callerGoesOn, signal);
    EXPECT_GT(cleanUp, callerGoesOn);
    EXPECT_EQ(log.count(QStringLiteral("CleanUp called")), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("closing inside it")));
    EXPECT_FALSE(log.contains(QStringLiteral("is not waited for")));
    EXPECT_TRUE(log.contains(QStringLiteral("Application: Done")));
    EXPECT_NE(readText(run.data(QStringLiteral("usage.db"))), "<absent>");
    // A window left open here would be taken for the next case's question.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    TearDown();
  }
}
