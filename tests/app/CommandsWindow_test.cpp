// The window commands through the real window: the actions of the menus and
// the tray run their command once, the commands wait for a library scan, the
// sleep timer steps through its minutes, the shutdown reaches the system's
// power backend (a recording one here) and minimising comes back.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

#include "core/LibraryScanMode.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ShowMessageDialog.h"
#include "core/TQuivFactory.h"
#include "library/TPlaylistManagerForm.h"
#include "library/TSongSearchForm.h"
#include "mainwindow/THelp1Form.h"
#include "settings/TSettingsForm.h"
#include "tests/app/LibraryWindowFixture.h"

// Test bodies run with the recording power backend and with a timer that answers modal boxes. The
// timer matters because a modal box blocks the calling code in an event loop of its own, where the
// timer still fires and can close it.
class CommandsWindowTest : public LibraryWindowFixture {
 protected:
  void SetUp() override {
    LibraryWindowFixture::SetUp();
    // The old value is kept for TearDown. qgetenv returns a null array for a variable that is not
    // set, which differs from one set to an empty text.
    previousPower_ = qgetenv("QORVANE_POWER");
    // With this value a power request ends up as a "Power: recorded ..." line in the log, which
    // the shutdown test reads.
    qputenv("QORVANE_POWER", "record");
    // Boxes are answered with their default button (Yes, OK).
    QObject::connect(&answerer_, &QTimer::timeout, [] {
      if (QApplication::activeModalWidget()) AnswerOpenDialogs();
    });
    answerer_.start(20);
  }
  // The scan mode is a global that outlives the test, so it goes back to 0 here whatever state the
  // test stopped in.
  void TearDown() override {
    answerer_.stop();
    LibraryScanMode = 0;
    // isNull, not isEmpty: a variable that was set but empty is put back as empty instead of being
    // removed.
    if (previousPower_.isNull()) {
      qunsetenv("QORVANE_POWER");
    } else {
      qputenv("QORVANE_POWER", previousPower_);
    }
    LibraryWindowFixture::TearDown();
  }
  // How often the command was entered since the log was cleared.
  static int runs(const QString& method) {
    // For "helpButtonClick" the pattern becomes " Enter +helpButtonClick\n". The "+" allows for
    // any number of padding spaces, and the line end keeps a longer method name with the same
    // beginning from being counted.
    static const QString pattern = QStringLiteral(" Enter +%1\\n");
    return int(Log::memory().toText().count(QRegularExpression(pattern.arg(method))));
  }
  // This searches the whole log since it was last cleared, for the exact text including its
  // spaces.
  static bool logged(const QString& text) { return Log::memory().toText().contains(text); }
  static QAction* action(TMainForm& form, const char* name) {
    return form.findChild<QAction*>(QString::fromLatin1(name));
  }

 private:
  QTimer answerer_;
  QByteArray previousPower_;
};

TEST_F(CommandsWindowTest, EachActionRunsItsCommandOnceAndTheTrayMenuHoldsItsTenItems) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  const struct {
    const char* action;
    const char* command;
  } cases[] = {
      {"SearchAction", "menuSearchButtonClick"},         {"HelpAction", "helpButtonClick"},
      {"ModifyQueueAction", "ModifyQueueClick"},         {"RadioAction", "radioButtonClick"},
      {"playlistManagerAction", "PlaylistButton1Click"}, {"SettingsAction", "settingsButtonClick"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    QAction* a = action(form, c.action);
    ASSERT_NE(a, nullptr);
    // Clearing before each trigger limits the count to this one action. An action connected twice
    // would give 2, and one not connected would give 0.
    Log::memory().clear();
    a->trigger();
    EXPECT_EQ(runs(QString::fromLatin1(c.command)), 1);
  }
  EXPECT_TRUE(GetFactory()->GetSongSearchForm()->isVisible());
  EXPECT_TRUE(GetFactory()->GetHelpForm()->isVisible());
  EXPECT_TRUE(GetFactory()->GetSettingsForm()->isVisible());

  auto* tray = form.findChild<QMenu*>(QStringLiteral("TrayMenu"));
  ASSERT_NE(tray, nullptr);
  ASSERT_EQ(tray->actions().size(), 10);
  EXPECT_EQ(tray->actions().first()->text(), QStringLiteral("&Show"));
  // The pointers are compared, so the last tray item must be the form's own ExitAction and not
  // another action with the same text.
  EXPECT_EQ(tray->actions().last(), action(form, "ExitAction"));
  form.CleanUp();
}

TEST_F(CommandsWindowTest, DuringAScanTheWindowCommandsWaitAndThePlaylistManagerWaitsForReadiness) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  // The scan is only pretended, and only after startUp, so the start itself runs without it.
  LibraryScanMode = 1;
  form.settingsButtonClick();
  form.MinimizeClick();
  form.exitButtonClick();
  form.ripCDButtonClick();
  form.PlaylistButton1Click();
  // The mode is cleared before the double-click part below, so there the option alone can keep the
  // playlist manager closed.
  LibraryScanMode = 0;
  EXPECT_FALSE(GetFactory()->GetSettingsForm()->isVisible());
  // The window being still visible and not minimised shows that the minimise command had no effect
  // during the scan.
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.isMinimized());
  EXPECT_FALSE(logged(QStringLiteral("Closing application - exit button")));
  EXPECT_FALSE(logged(QStringLiteral("Enter   ShowRipper")));

  // A double-click on the queue opens the playlist manager only with its option.
  OptionFlags::setProperty(OptionCaption::kOpenPlaylistManagerOnDoubleClick, false);
  form.ModifyQueueClick(form.queue());
  // This one check covers both the button press made during the scan and the double-click with the
  // option off.
  EXPECT_FALSE(GetFactory()->GetPlaylistManagerForm()->isVisible());
  form.CleanUp();
}

TEST_F(CommandsWindowTest, SevenSleepPressesStepTenToSixtyMinutesThenOff) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  QStringList hints;
  for (int press = 0; press < 7; ++press) {
    form.sleepBtnClick();
    // Each press replaces lastHint, so it is copied before the next one.
    hints << form.lastHint.title + QStringLiteral(": ") + form.lastHint.text;
  }
  // Press 0 must announce 10 minutes, press 1 announces 20, and so on to press 5 with 60. The
  // seventh hint is the one that says the timer is off.
  for (int press = 0; press < 6; ++press)
    EXPECT_EQ(hints.at(press),
              QStringLiteral("Sleep timer activated: Computer closes in %1 minutes").arg((press + 1) * 10));
  EXPECT_TRUE(hints.last().startsWith(QStringLiteral("Sleep timer deactivated")));
  form.CleanUp();
}

TEST_F(CommandsWindowTest, TheShutdownAsksThenReachesThePowerBackendWithTheStoredCountdown) {
  writeLibrary({QStringLiteral("Alive")});
  // The countdown is stored before the window is built and must come back unchanged as
  // "countdown=30" in the recorded request.
  TPropertyStorage::WriteString("TMainForm", "Shutdown - Countdown", "30");
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  Log::memory().clear();
  // The question is answered with its default button by the fixture's timer, so the test needs no
  // click of its own.
  form.shutdownBtnClick();
  EXPECT_TRUE(logged(QStringLiteral("Power: recorded poweroff countdown=30 force=0")));
  EXPECT_TRUE(form.isVisible()) << "the player runs on";
  form.CleanUp();
  // The log was last cleared before the shutdown press, so this finds a cancel recorded at any
  // point from there to the end of CleanUp.
  EXPECT_TRUE(logged(QStringLiteral("Power: recorded cancel")));
}

TEST_F(CommandsWindowTest, WithoutATrayMinimisingLeavesTheWindowToTheWindowManagerAndShowBringsItBack) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  // A second window is opened first, to show that minimising the player does not hide the help
  // window with it.
  form.helpButtonClick();
  QWidget* help = GetFactory()->GetHelpForm();
  ASSERT_TRUE(help->isVisible());
  form.MinimizeClick();
  EXPECT_TRUE(form.isMinimized());
  EXPECT_TRUE(form.isVisible()) << "nothing hidden that no tray could bring back";
  EXPECT_TRUE(help->isVisible());
  help->hide();
  form.MenuItem4Click();
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(form.isVisible());
  form.CleanUp();
}
