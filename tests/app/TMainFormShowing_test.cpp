// The main window built and shown for real, on one 1920 x 1080 offscreen
// monitor (see AppTestMain.cpp), with the "No sound" device.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

#include "controls/TQuivLibraryControl.h"
#include "mainwindow/skin/WindowSkin.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "library/TImportThread.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "settings/TSettingsForm.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/app/PlayerFolders.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Adds helpers that prepare the stored settings. The tests call them before they build a
// TMainForm, because the window reads values such as the skin and the language during
// construction.
class MainFormShowingTest : public MainWindowFixture {
 protected:
  static void set(const char* section, const char* key, const QString& value) {
    TPropertyStorage::WriteString(QString::fromLatin1(section), QString::fromLatin1(key), value);
  }
  // Names the roots by position, counting from 1: the paths "a" and "b" are stored as Root1 with
  // "a" and Root2 with "b".
  void setRoots(const QStringList& paths) {
    std::vector<std::pair<QString, QString>> roots;
    for (int i = 0; i < paths.size(); ++i)
      roots.emplace_back(QStringLiteral("Root%1").arg(i + 1), paths.at(i));
    writeMusicRoots(roots);
  }
  QString log() const { return Log::memory().toText(); }
};

// "Main: Done" is logged when the window is built; the first showing ends with "Form Show done".
TEST_F(MainFormShowingTest, TheCommandLineDecidesWindowOrFullScreenOnThePrimaryMonitor) {
  struct Case {
    const char* commandLine;
    bool windowed;
    QPoint position;
    QSize client;
  };
  // The word may stand anywhere in the command line but has to be in lower case: "restart
  // windowed" gives a window, "Windowed" gives full screen. The windowed client is nine tenths of
  // the monitor, 1728 of 1920 by 972 of 1080, and sits at (20, 20).
  const Case cases[] = {
      {"restart windowed", true, {20, 20}, {1728, 972}},
      {"Windowed", false, {0, 0}, {1920, 1080}},
  };
  // The sizes in the table hold for this monitor only, so any other screen ends the test here
  // instead of failing in each case.
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1920, 1080));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    // These are process-wide values, so each pass sets them again before it builds its window;
    // otherwise a pass could start with what the one before left behind.
    ApplicationClosing = false;
    CommandLineArgs = QString::fromLatin1(c.commandLine);
    TMainForm form;
    form.ShowMainWindow();
    EXPECT_EQ(form.IsWindowed(), c.windowed);
    EXPECT_EQ(form.pos(), c.position);
    EXPECT_EQ(form.size(), c.client);
    EXPECT_EQ(form.grab().size(), c.client);
    EXPECT_EQ(form.primaryMonitor, 0);
    EXPECT_TRUE(form.Started());
    // The window is cleaned up while the factory still exists. Deleting the factory then makes the
    // next pass start with new forms instead of the dialogs that worked with this window.
    form.CleanUp();
    DeleteFactory();
  }
}

TEST_F(MainFormShowingTest, ControlsSitAtTheirDesignRectanglesOnA1024By768Client) {
  TMainForm form;
  // The design is laid out for 1024 x 768, so at this size both scale factors are 1 and the
  // controls' pixels can be compared with the design rectangles without rounding.
  form.resize(1024, 768);
  struct Expected {
    const char* name;
    DesignRect rect;
  };
  // The numbers stand in the order top, left, bottom, right. Queue therefore starts at x 381, y
  // 282 and is 643 - 381 = 262 wide and 386 - 282 = 104 high.
  const Expected expected[] = {
      {"Queue", {282, 381, 386, 643}},
      {"radioPanel", {297, 3, 766, 1021}},
      {"QuivLibraryControl", {282, 69, 735, 364}},
      {"QuivSongControl", {282, 661, 735, 955}},
      {"VideoPanel", {0, 0, 303, 1024}},
      {"WMP", {0, 0, 303, 1024}},
      {"SpectrumPanel1", {145, 126, 238, 898}},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    DesignRect rect;
    ASSERT_TRUE(form.Skin().Rects().Find(QString::fromLatin1(e.name), rect));
    EXPECT_EQ((std::array{rect.top, rect.left, rect.bottom, rect.right}),
              (std::array{e.rect.top, e.rect.left, e.rect.bottom, e.rect.right}));
  }
  // Walks the window's own list as well, so an entry without a control of that name fails too.
  // Right and bottom lie just outside the control, which is why the width is right - left with no
  // 1 added.
  for (const auto& entry : form.Skin().Rects().List()) {
    SCOPED_TRACE(entry.text.toStdString());
    const QWidget* control = form.findChild<QWidget*>(entry.text);
    ASSERT_NE(control, nullptr);
    const DesignRect& r = entry.object;
    EXPECT_EQ(control->geometry(), QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
  }
}

TEST_F(MainFormShowingTest, SkinAndDebugSwitchesFollowTheirExactSettings) {
  struct Case {
    const char* name;
    const char* skin;
    const char* infoVersion;  // nullptr: absent
    bool firstRun;
    const char* enableDebug;
    QString expectedSkin;
    bool detailedLog;
  };
  // The stored skin counts only when InfoVersion exists and this is not the first run; otherwise
  // Retro.zip is taken. A stored path is cut to its file name, so "/skins/X.zip" becomes "X.zip".
  // DetailedDebug is "true" in each case, so the last column follows EnableDebug, where "True"
  // with a capital does not switch it on.
  const Case cases[] = {
      {"no InfoVersion", "X.zip", nullptr, false, "True", "Retro.zip", false},
      {"first run", "X.zip", "3", true, "false", "Retro.zip", false},
      {"chosen skin", "/skins/X.zip", "3", false, "true", "X.zip", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ApplicationClosing = false;
    set("TMainForm", "Skin", QString::fromLatin1(c.skin));
    // The settings live on from pass to pass, so the case without InfoVersion has to come first:
    // once the key is written, nothing here removes it.
    if (c.infoVersion) set("TMainForm", "InfoVersion", QString::fromLatin1(c.infoVersion));
    set("TMainForm", "EnableDebug", QString::fromLatin1(c.enableDebug));
    set("TMainForm", "DetailedDebug", "true");
    FirstRun = c.firstRun;
    TMainForm form;
    EXPECT_EQ(form.skinName, c.expectedSkin);
    EXPECT_TRUE(log().contains("Main: Loading Skin <" + c.expectedSkin + ">"));
    EXPECT_EQ(Log::detailedEnabled(), c.detailedLog);
    form.CleanUp();
    DeleteFactory();
  }
  // The switches belong to the log and not to a window, so the last case would otherwise leave
  // detailed logging on for the tests that follow.
  Log::setDebugSwitches(false, false);
}

TEST_F(MainFormShowingTest, AMissingLanguageFileSelectsEnglish) {
  set("SettingsForm", "Language", "Klingon");
  // The language is settled during construction, so the checks hold without showing the window.
  TMainForm form;
  Translator* translator = Translator::Instance();
  ASSERT_NE(translator, nullptr);
  EXPECT_EQ(translator->SelectedLanguageName(), QStringLiteral("English"));
  EXPECT_TRUE(translator->Languages().contains(QStringLiteral("English")));
  EXPECT_TRUE(log().contains("Main: Settings form created"));
}

TEST_F(MainFormShowingTest, TheFirstShowingSeedsTheKeysAndStartsTheTimersLast) {
  {
    // The window lives in its own scope, so that it is gone before the settings file is closed and
    // read.
    TMainForm form;
    const QList<QTimer*> timers = {form.secondTimer(), form.spectrumTimer(), form.securityTimer()};
    EXPECT_EQ(form.secondTimer()->interval(), 1000);
    EXPECT_EQ(form.spectrumTimer()->interval(), 60);
    EXPECT_EQ(form.securityTimer()->interval(), 2000);
    // Construction sets the intervals but starts nothing. No tick can therefore reach the window
    // before ShowMainWindow() has prepared it.
    for (QTimer* timer : timers) EXPECT_FALSE(timer->isActive()) << timer->objectName().toStdString();
    form.ShowMainWindow();
    for (QTimer* timer : timers) EXPECT_TRUE(timer->isActive()) << timer->objectName().toStdString();
    EXPECT_TRUE(log().contains("Form Show done"));
    // One device only: the options that need a second monitor are disabled.
    EXPECT_EQ(form.secondaryMonitor, -1);
  }
  const QString file = QString::fromUtf8(settings.closeAndRead());
  // These are searched as pieces of text, not as whole lines: "ShowSplash=" is found whatever
  // value follows it.
  for (const char* line : {"ShowSplash=",
                           "EnableDebug=false",
                           "DetailedDebug=false",
                           "Skin=Retro.zip",
                           "InfoVersion=1",
                           "FullTop=0",
                           "FullLeft=0",
                           "Credit1ShortCut=F1",
                           "Credit2ShortCut=F2",
                           "Credit3ShortCut=F3",
                           "CreditToggleModeShortCut=F11",
                           "CreditResetShortCut=F12",
                           "Credit1Credit=1",
                           "Credit2Credit=2",
                           "Credit3Credit=3",
                           "LastCredit=0",
                           "Help1=Ctrl+H",
                           "PlayNow=Ctrl+Alt+P",
                           "SleepTimer=Shift+Ctrl+Alt+S",
                           "PlaybackDevice=0",
                           "PreviewDevice=0"}) {
    EXPECT_TRUE(file.contains(QString::fromLatin1(line))) << line;
  }
  // Here the line breaks belong to the searched text, so key and default have to fill a whole
  // line. A longer key that merely ends in the same name does not count.
  for (const auto& key : ShortcutTexts::Keys()) {
    EXPECT_TRUE(file.contains(QStringLiteral("\r\n%1=%2\r\n").arg(key.name, key.defaultText))) << key.name;
  }
}

TEST_F(MainFormShowingTest, SecondMonitorOptionsAreDisabledOnOneMonitorAndKeepTheirChecks) {
  TMainForm form;
  const QStringList options = {OptionCaption::kShowFullScreenVideoOnSecondaryMonitor,
                               OptionCaption::kShowKaraokeWindowOnSecondaryMonitor,
                               OptionCaption::kLockMouseCursorInsideTheApplication};
  // The checks are mixed, on, off, on, so a FormShow() that set them all one way while disabling
  // the options would fail below.
  OptionFlags::setProperty(options.at(0), true, true);
  OptionFlags::setProperty(options.at(1), false, true);
  OptionFlags::setProperty(options.at(2), true, true);
  form.FormShow();
  for (const QString& option : options)
    EXPECT_FALSE(OptionFlags::isPropertyEnabled(option)) << option.toStdString();
  EXPECT_TRUE(OptionFlags::isPropertyOn(options.at(0)));
  EXPECT_FALSE(OptionFlags::isPropertyOn(options.at(1)));
  EXPECT_TRUE(OptionFlags::isPropertyOn(options.at(2)));
}

TEST_F(MainFormShowingTest, ActionsShowTheirShortcutsButTheKeyDoesNotFireThem) {
  set("ShortCuts", "Help1", "Ctrl+J");
  TMainForm form;
  form.ShowMainWindow();
  auto* help = form.findChild<QAction*>(QStringLiteral("HelpAction"));
  auto* exit = form.findChild<QAction*>(QStringLiteral("ExitAction"));
  ASSERT_TRUE(help && exit);
  // The stored key replaces the default Ctrl+H, while ExitAction, for which nothing was stored
  // here, keeps its own default.
  EXPECT_EQ(help->shortcut().toString(), QStringLiteral("Ctrl+J"));
  EXPECT_EQ(exit->shortcut().toString(), QStringLiteral("Ctrl+X"));
  QSignalSpy helpFired(help, &QAction::triggered);
  QSignalSpy exitFired(exit, &QAction::triggered);
  // A QAction shortcut normally works in the active window only. Without this call the zero counts
  // could come from an inactive window and would prove nothing about the actions.
  form.activateWindow();
  QTest::keyClick(&form, Qt::Key_J, Qt::ControlModifier);
  QTest::keyClick(&form, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(helpFired.count(), 0);
  EXPECT_EQ(exitFired.count(), 0);
  EXPECT_EQ(form.libraryControl()->ShortCutNextLibrary, QStringLiteral("Ctrl+Right"));
}

TEST_F(MainFormShowingTest, WithoutRootsThePlayerIsReadyAtOnceAndTheLibraryFileIsPutAside) {
  // Both files exist beforehand, so the test covers the case where the backup name is already
  // taken: the new backup replaces the old one, and "old backup" is lost.
  writeFileBytes(settings.data.file("Library.db"), "library");
  writeFileBytes(settings.data.file("Library.backup"), "old backup");
  TMainForm form;
  // Switched on first, so that finding it off below shows that FormShow() did it.
  OptionFlags::setProperty(OptionCaption::kRandomPlayIfQueueIsEmpty, true, true);
  form.FormShow();
  EXPECT_TRUE(form.Started());
  EXPECT_EQ(form.Library().ImportThread(), nullptr);
  EXPECT_EQ(form.Library().State().Value(), ImportState::kApplicationReady);
  EXPECT_FALSE(OptionFlags::isPropertyOn(OptionCaption::kRandomPlayIfQueueIsEmpty));
  EXPECT_FALSE(QFileInfo::exists(settings.data.file("Library.db")));
  EXPECT_EQ(readFileBytes(settings.data.file("Library.backup")), "library");

  // The tick then asks for a root on the settings' roots page.
  form.secondTimerTimer();
  EXPECT_TRUE(log().contains("FormShow: No roots defined - Show settings"));
  EXPECT_TRUE(GetFactory()->GetSettingsForm()->isVisible());
  // Opening the settings from within a tick must not stop the timer that delivers the ticks.
  EXPECT_TRUE(form.secondTimer()->isActive());
}

TEST_F(MainFormShowingTest, TheImportStartsWithAHintThatNamesAMissingRoot) {
  struct Case {
    const char* name;
    bool missing;
    QString title;
    QString text;
  };
  const Case cases[] = {
      {"all roots present", false, "Importing library...", "Please wait..."},
      {"one root missing", true, "Error", "Some of your music roots are unavailable!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ApplicationClosing = false;
    // Declared before the window and so destroyed after it: the root folder stays on disk for as
    // long as the window may use it.
    QTemporaryDir music;
    const QString present = music.filePath("present");
    const QString missing = music.filePath("missing");
    QDir().mkpath(present);
    setRoots(c.missing ? QStringList{present, missing} : QStringList{present});
    // One library record on the present root. The file b.mp3 itself is never created, so the
    // single song counted at the end comes from this record and not from the folder.
    writeFileBytes(
        settings.data.file("Library.db"),
        ("Alive}|{Zefra}|{Gold}|{" + present + "/b.mp3}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n").toUtf8());
    TMainForm form;
    form.FormShow();
    EXPECT_EQ(form.lastHint.title, c.title);
    EXPECT_EQ(form.lastHint.text, c.text + (c.missing ? missing : QString()));
    EXPECT_EQ(form.lastHint.ms, 1000000001);
    EXPECT_TRUE(log().contains("Creating import thread"));
    // The import ends and the tick carries the state to ready.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Library().ImportThread() == nullptr; }, 5000));
    form.secondTimerTimer();
    EXPECT_EQ(form.Library().State().Value(), ImportState::kApplicationReady);
    EXPECT_EQ(form.libraryControl()->Tree().GetTotalSongCount(), 1);
    EXPECT_TRUE(log().contains("checkImportState: App Ready - Import DONE"));
    form.CleanUp();
    DeleteFactory();
  }
}

TEST_F(MainFormShowingTest, ADeviceFailureEndsWithExitCode1AndWritesNothing) {
  const QByteArray before = readFileBytes(settings.iniPath());
  TMainForm form;
  // Replaces the device start with one that throws, so the failure does not depend on the sound
  // hardware of the machine.
  form.SetDeviceStartup(
      DeviceStartup([](int, int) -> std::pair<int, int> { throw std::runtime_error("no device"); }));
  // The block runs in a child process, and its exit code tells what happened: 1 is the exit under
  // test, 2 means the message box had another text, and 3 means FormShow() returned instead of
  // ending the program. std::_Exit leaves without running destructors, so the two failure paths
  // write nothing on their way out.
  EXPECT_EXIT(
      {
        MessageBoxAnswerer answerer(QMessageBox::Ok, [](QMessageBox& box) {
          if (box.text() != QStringLiteral("ERROR: Unable to initialize devices(0,0)")) std::_Exit(2);
        });
        form.FormShow();
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(1), "");
  // The child has its own memory but shares the disk with this process, so a settings change or a
  // log file written before its exit would be seen here.
  EXPECT_EQ(readFileBytes(settings.iniPath()), before);
  EXPECT_FALSE(QFileInfo::exists(settings.data.file("log.sil")));
}

}  // namespace
