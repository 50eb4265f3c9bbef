// What the real window does each time start-up completes: the first run is
// over for good, the news panel shows once per news version, the library's
// first row opens in the song list, and the one-second tick's own checks keep
// the focus in the lists and the window on its monitor.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "mainwindow/ready/ReadySteps.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "tests/app/ShippedSkinWindowFixture.h"

// In a shipped skin, which shows the lists and the news panel's bars.
class ReadyStepsWindowTest : public ShippedSkinWindowFixture {
 protected:
  static QFrame* newsPanel(TMainForm& form) { return form.findChild<QFrame*>(QStringLiteral("InfoPanel")); }
  static bool logged(const QString& text) { return Log::memory().toText().contains(text); }
};

TEST_F(ReadyStepsWindowTest, TheNewsPanelShowsOncePerNewsVersion) {
  struct Case {
    const char* stored;  // nullptr: no InfoVersion at all
    bool shown;
  };
  const QByteArray current = QByteArray::number(NewsVersion);
  const Case cases[] = {
      {nullptr, true}, {"abc", true}, {"-7", true}, {"99999999999", true}, {current.constData(), false},
  };
  writeLibrary({QStringLiteral("Alive")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    ApplicationClosing = false;
    if (c.stored) {
      TPropertyStorage::WriteString("TMainForm", "InfoVersion", QString::fromLatin1(c.stored));
    } else {
      TPropertyStorage::Instance()->Document().deleteKey("TMainForm", "InfoVersion");
    }
    {
      TMainForm form;
      form.ShowMainWindow();
      startUp(form);
      QFrame* panel = newsPanel(form);
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(panel->isVisible(), c.shown);
      EXPECT_EQ(ReadySteps::StoredNewsVersion(), NewsVersion);
      if (c.shown) {
        // The panel stands above the lists, and its close button hides it.
        EXPECT_TRUE(panel->geometry().intersects(form.libraryControl()->geometry()));
        auto* close = panel->findChild<QPushButton*>(QStringLiteral("InfoCloseBtn"));
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->isVisible());
        close->click();
        EXPECT_FALSE(panel->isVisible());
      }
      form.CleanUp();
    }
    DeleteFactory();
  }
}

TEST_F(ReadyStepsWindowTest, ReadinessEndsTheFirstRunOnDiskAtOnce) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  // Written through before any orderly exit (by the saver thread): a power cut keeps it.
  ASSERT_TRUE(TPropertyStorage::Instance()->WaitUntilSaved(QDeadlineTimer(30000)));
  IniDocument onDisk;
  ASSERT_TRUE(onDisk.load(settings.iniPath(), 1 << 20));
  EXPECT_TRUE(onDisk.hasSection("FirstTimeEver"));
  EXPECT_FALSE(onDisk.readBool("FirstTimeEver", "FirstTime", true));
  form.CleanUp();
}

TEST_F(ReadyStepsWindowTest, AnUnwritableSettingsFileIsLoggedAndThePlayerRunsOn) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  // A folder where the settings file was: no write can replace it (file
  // permissions would not bind a test run as root).
  ASSERT_TRUE(QFile::remove(settings.iniPath()));
  ASSERT_TRUE(QDir().mkpath(settings.iniPath()));
  startUp(form);
  // The folder stays until the saver thread has tried.
  ASSERT_TRUE(TPropertyStorage::Instance()->WaitUntilSaved(QDeadlineTimer(30000)));
  QDir().rmdir(settings.iniPath());
  EXPECT_TRUE(logged("Ready: Unable to store that the first run is over"));
  EXPECT_TRUE(logged("Application Ready"));
  EXPECT_TRUE(form.isVisible());
  form.CleanUp();
}

TEST_F(ReadyStepsWindowTest, EachReadinessOpensTheFirstRowInTheSongListOnce) {
  // Two artists: the first row holds one song, the second two.
  QDir().mkpath(music.filePath(QStringLiteral("x")));
  QByteArray library;
  for (const char* line : {"One}|{Lamps}|{Coast}|{%1/x/1.mp3", "Two}|{Zefra}|{Gold}|{%1/x/2.mp3",
                           "Three}|{Zefra}|{Gold}|{%1/x/3.mp3"}) {
    const QString entry = QString::fromLatin1(line).arg(music.path());
    writeFileBytes(entry.section(QStringLiteral("}|{"), 3), fixtures::makeMp3(3));
    library += (entry + QStringLiteral("}|{Pop}|{2004}|{1}|{0}|{3}|{-1\r\n")).toUtf8();
  }
  writeMusicRoots({{QStringLiteral("Music"), music.path()}});
  writeFileBytes(settings.data.file("Library.db"), library);
  TMainForm form;
  QSignalSpy opened(form.libraryControl(), &TQuivListControl::OnSubItemSelected);
  // Rows opened, not the emptyings of the song list on the way.
  auto rowsOpened = [&opened] {
    int rows = 0;
    for (const QList<QVariant>& signal : opened) rows += signal.at(1).value<TQuivListItem*>() != nullptr;
    opened.clear();
    return rows;
  };
  form.ShowMainWindow();
  startUp(form);
  EXPECT_EQ(rowsOpened(), 1);
  EXPECT_EQ(form.songControl()->Count(), 1) << "the song list shows the first row's song";

  // The guest opens the second row; a re-import (the settings dialog's) makes the player ready again.
  TQuivLibraryControl* browser = form.libraryControl();
  browser->Tree().SetSelection(1, 0);
  ASSERT_EQ(form.songControl()->Count(), 2);
  opened.clear();
  browser->BeginUpdate();
  form.Library().State().SetImportState(ImportState::kApplicationReady);
  browser->EndUpdate();
  EXPECT_EQ(rowsOpened(), 1);
  EXPECT_EQ(form.songControl()->Count(), 1);
  form.CleanUp();
}

TEST_F(ReadyStepsWindowTest, TheTickPutsTheFocusBackInTheLibraryBrowser) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.queue()->setFocusPolicy(Qt::StrongFocus);
  form.queue()->setFocus();
  ASSERT_TRUE(form.queue()->hasFocus());
  Log::memory().clear();
  form.secondTimerTimer();
  EXPECT_TRUE(form.libraryControl()->hasFocus());
  EXPECT_TRUE(logged("Changed focus to Library"));
  EXPECT_TRUE(logged("LastActiveControl=<QuivLibraryControl>"));
  // In the song list the focus stays.
  form.songControl()->setFocus();
  Log::memory().clear();
  form.secondTimerTimer();
  EXPECT_TRUE(form.songControl()->hasFocus());
  EXPECT_FALSE(logged("Changed focus to Library"));
  form.CleanUp();
}

TEST_F(ReadyStepsWindowTest, AFullScreenWindowShrunkByAResolutionChangeFillsItsMonitorAgain) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  form.resize(800, 600);
  Log::memory().clear();
  form.secondTimerTimer();
  EXPECT_TRUE(logged("secondTimerTimer: ScreenSize change detected 1920, 1080"));
  EXPECT_EQ(form.size(), QSize(1920, 1080));
  form.CleanUp();
}
