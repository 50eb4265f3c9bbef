/*
 * Checks the main window's life from construction to exit. The tests set process-wide values
 * (CommandLineArgs, DATADIR, restartCmd, ApplicationClosing), build a TMainForm and let it go,
 * then look at the in-memory log, the files on disk or the arguments a started program received. A
 * restart is carried out as the form is destroyed, which is why those tests give the form a block
 * of its own and check after it. Clean-up must happen once, and must leave the log and the
 * language file written.
 */
#include "mainwindow/TMainForm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "core/BackgroundFileSaver.h"
#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/PlayerFolders.h"
#include "tests/support/TestEnvironment.h"

namespace {

class MainFormTest : public MainWindowFixture {
 protected:
};

// A stand-in for the program that records the arguments it was started with.
// The record is written aside and renamed into place, so a test that sees it
// never reads it half written.
void writeRecordingProgram(const QString& path, const QString& record) {
  // The mv runs only when the echo succeeded. echo joins the arguments with single blanks and ends
  // the line, so the arguments restart and windowed are recorded as "restart windowed" plus a
  // newline.
  writeText(path,
            ("#!/bin/sh\necho \"$@\" > '" + record + ".part' && mv '" + record + ".part' '" + record + "'\n")
                .toUtf8());
  // The execute permission is what lets the script be started as a program.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

TEST_F(MainFormTest, WindowModeFollowsTheWordWindowedInTheCommandLine) {
  struct Case {
    const char* commandLine;
    bool windowed;
  };
  // The word may stand after others, and its case counts: "Windowed" gives the full-screen size.
  const Case cases[] = {{"windowed", true}, {"restart windowed", true}, {"Windowed", false}, {"", false}};
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    // Clean-up leaves this flag true, so it is put back before the next form is built.
    ApplicationClosing = false;
    CommandLineArgs = QString::fromLatin1(c.commandLine);
    TMainForm form;
    EXPECT_EQ(form.IsWindowed(), c.windowed);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("The Qorvane"));
    // Nine tenths of the screen, cut to whole pixels: 1366 x 768 gives 1229 x 691.
    EXPECT_EQ(form.size(),
              c.windowed ? QSize(int(screen.width() * 0.9), int(screen.height() * 0.9)) : screen);
    EXPECT_TRUE(
        Log::memory().toText().contains(QStringLiteral("Main: Is windowed = ") +
                                        (c.windowed ? QStringLiteral("True") : QStringLiteral("False"))));
  }
}

TEST_F(MainFormTest, ResetSettingsMovesTheDataFolderToTheTrashAndStartsAgain) {
  // The trash of a temporary home, never the real one.
  const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
  // qgetenv gives an empty array both for an unset and for an empty variable, so the flag above is
  // what decides how it is put back.
  const QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", folders.root().toUtf8());
  const QString record = folders.root() + QStringLiteral("/started-with");
  writeRecordingProgram(folders.app(QStringLiteral("TheQorvane")), record);
  DATADIR = folders.dataDir();
  writeText(folders.data(QStringLiteral("usage.db")), "00001#/music/a.mp3\r\n");
  CommandLineArgs = QStringLiteral("windowed");
  {
    TMainForm form;
    // Set while the form lives, and acted on when the block ends.
    restartCmd = kResetSettings;
  }
  EXPECT_FALSE(QFileInfo::exists(folders.dataDir()));
  EXPECT_TRUE(QFileInfo::exists(folders.root() + QStringLiteral("/Trash/files/The Qorvane/usage.db")));
  // The program runs as a process of its own, so its record can appear some time after the form is
  // gone.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 5000));
  EXPECT_EQ(readText(record), "restart windowed\n");
  if (!hadDataHome) {
    qunsetenv("XDG_DATA_HOME");
  } else {
    qputenv("XDG_DATA_HOME", previousDataHome);
  }
}

TEST_F(MainFormTest, AnyOtherRestartCommandIsStartedAsACommandLine) {
  const QString record = folders.root() + QStringLiteral("/started-with");
  writeRecordingProgram(folders.app(QStringLiteral("TheQorvane")), record);
  {
    TMainForm form;
    // The quotes hold a path or an argument with blanks together. They are missing from the record
    // because the command line was split before the program got it.
    restartCmd =
        QStringLiteral("\"%1\" restart \"with blank\"").arg(folders.app(QStringLiteral("TheQorvane")));
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 5000));
  EXPECT_EQ(readText(record), "restart with blank\n");
}

TEST_F(MainFormTest, ARestartThatCannotStartIsLogged) {
  {
    TMainForm form;
    restartCmd = folders.app(QStringLiteral("missing-program"));
  }
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Unable to restart application. Error 0 (")));
}

TEST_F(MainFormTest, CleanUpRunsOnceAndWritesTheLogFile) {
  TMainForm form;
  form.ShowMainWindow();
  form.CloseForSessionEnd();
  // Whichever of the two calls does the work, the log may show it once.
  form.CleanUp();
  const QString log = Log::memory().toText();
  EXPECT_EQ(log.count(QStringLiteral("CleanUp called")), 1);
  EXPECT_TRUE(ApplicationClosing);
  EXPECT_TRUE(readText(settings.data.file(QStringLiteral("log.sil"))).contains("CleanUp done"));
  EXPECT_FALSE(form.isVisible());
}

TEST_F(MainFormTest, CleanUpRunsEvenWhenTheClosingFlagWasSetBefore) {
  TMainForm form;
  // The guard against a second clean-up must not be this flag, or a flag set early would skip the
  // first one too.
  ApplicationClosing = true;
  form.CleanUp();
  form.CleanUp();
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("CleanUp called")), 1);
  EXPECT_TRUE(readText(settings.data.file(QStringLiteral("log.sil"))).contains("CleanUp done"));
}

TEST_F(MainFormTest, TheExitLeavesEveryTextMetInTheLanguageFile) {
  // A disk slower than the exit: nothing is saved until somebody waits.
  struct SavesHeld {
    SavesHeld() { BackgroundFileSaver::HoldSavesUntilWaitedForForTest(true); }
    ~SavesHeld() { BackgroundFileSaver::HoldSavesUntilWaitedForForTest(false); }
  };
  TMainForm form;
  const QString path = Translator::Instance()->Path();
  const QString text = QStringLiteral("A text first met as the player ends");
  {
    // The hold ends with this block, before the form's destructor runs, and also when a check
    // fails.
    SavesHeld held;
    Translate(text);
    // The program leaves its memory to the system after this: no destructor waits.
    form.FormDestroy();
    // Read while saves are still held: the text can be on disk only because FormDestroy waited for
    // it.
    EXPECT_TRUE(readText(path).contains(text.toUtf8())) << qPrintable(path);
  }
}
