// The tray icon through the real window, over the stand-in notification area:
// it shows once the player is ready and turns while a song plays; minimising
// hides the player's open windows and "&Show" brings back exactly those where
// they were; the settings dialog hides the icon while it is open.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <functional>

#include "core/TQuivFactory.h"
#include "library/TSongSearchForm.h"
#include "mainwindow/THelp1Form.h"
#include "mainwindow/TrayAnimation.h"
#include "platform/log/Log.h"
#include "platform/tray/StandInTrayIcon.h"
#include "platform/tray/StandInTrayWindow.h"
#include "playback/PlayControl.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "settings/TSettingsForm.h"
#include "tests/app/LibraryWindowFixture.h"

namespace {

class TrayWindowTest : public LibraryWindowFixture {
 protected:
  void SetUp() override {
    LibraryWindowFixture::SetUp();
    previousTray_ = qgetenv("QORVANE_TRAY");
    qputenv("QORVANE_TRAY", "standin");
  }
  void TearDown() override {
    // A null array means the variable was not set at all, so it is removed again; a variable that
    // was set but empty is not null and is put back as empty.
    if (previousTray_.isNull()) {
      qunsetenv("QORVANE_TRAY");
    } else {
      qputenv("QORVANE_TRAY", previousTray_);
    }
    LibraryWindowFixture::TearDown();
  }
  // The cast gives null when the form has no icon or one of another class, so a test that has not
  // yet checked it must do so before using the result.
  static StandInTrayIcon* tray(TMainForm& form) { return dynamic_cast<StandInTrayIcon*>(form.trayIcon.get()); }
  // QIcon has no equality of its own, so both sides are drawn at the same fixed size and compared
  // as images.
  static QImage picture(const QIcon& icon) { return icon.pixmap(QSize(32, 32)).toImage(); }
  // Counts the lines since the log was last cleared. With the log cleared before the song, 1 means
  // the turning began and 2 means it has also ended.
  static int animationLines() {
    return int(Log::memory().toText().count(QStringLiteral("Changed tray icon animation state")));
  }
  static QAction* action(TMainForm& form, const char* name) {
    return form.findChild<QAction*>(QString::fromLatin1(name));
  }

 private:
  QByteArray previousTray_;
};

TEST_F(TrayWindowTest, TheIconShowsOnceReadyAndTurnsWhileASongPlays) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  StandInTrayIcon* icon = nullptr;
  form.FormShow();
  icon = tray(form);
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->IsVisible()) << "not before the player is ready";
  // From here the second timer must not fire by itself: the test calls its tick by hand and stops
  // the timer again after each call, so the icon can only appear through a tick the test made.
  form.DisableSecondTimer();
  // The import has a thread of its own, and the tick that is expected to show the icon is called
  // only after that thread is gone.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.Library().ImportThread() == nullptr; }, kWaitMs));
  form.secondTimerTimer();
  form.DisableSecondTimer();
  EXPECT_TRUE(icon->IsVisible());
  EXPECT_EQ(icon->ContextMenu()->actions().size(), 10);
  EXPECT_EQ(picture(icon->Icon()), picture(TrayAnimation::StillPicture()));

  Log::memory().clear();
  pickThroughTheLists(form, paths.at(0));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        form.secondTimerTimer();
        form.DisableSecondTimer();
        return animationLines() == 1;
      },
      kWaitMs))
      << "the pick plays";
  ASSERT_NE(form.Player().Start().CurrentSong(), nullptr);
  const int changesAtStart = icon->IconChanges();
  // Three steps of 150 ms plus 50 ms make 500 ms, room for three frames. Only two changes are
  // asked for, so a timer that fires late does not fail the test.
  QTest::qWait(3 * TrayAnimation::kStepMs + 50);
  EXPECT_GE(icon->IconChanges() - changesAtStart, 2) << "the frames turn every 150 ms";
  // The log line belongs to the change of state, not to a frame, so the count stays at one however
  // often the picture turned.
  EXPECT_EQ(animationLines(), 1);

  form.Player().Control().stopButtonClick();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        form.secondTimerTimer();
        form.DisableSecondTimer();
        return animationLines() == 2;
      },
      kWaitMs))
      << "the song ended";
  const int changesAtEnd = icon->IconChanges();
  // At 350 ms, an icon still turning would have had time for two more frames.
  QTest::qWait(2 * TrayAnimation::kStepMs + 50);
  EXPECT_EQ(icon->IconChanges(), changesAtEnd) << "no more turning";
  EXPECT_EQ(picture(icon->Icon()), picture(TrayAnimation::StillPicture()));
  form.CleanUp();
}

TEST_F(TrayWindowTest, MinimisingHidesTheOpenWindowsAndShowBringsBackExactlyThoseWhereTheyWere) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  ASSERT_TRUE(tray(form)->IsVisible());
  QWidget* help = GetFactory()->GetHelpForm();
  QWidget* search = GetFactory()->GetSongSearchForm();
  form.helpButtonClick();
  form.menuSearchButtonClick();
  ASSERT_TRUE(help->isVisible() && search->isVisible());
  // All eight numbers differ, so a mix-up between the two windows, or between position and size,
  // would show in the comparisons below.
  help->setGeometry(101, 121, 401, 301);
  search->setGeometry(611, 211, 511, 351);
  const QRect helpPlace = help->geometry();
  const QRect searchPlace = search->geometry();
  const QRect mainPlace = form.geometry();
  // This window exists but was never shown. It is the counter-check that restoring goes by what
  // was open, not by what has been created.
  QWidget* settings = GetFactory()->GetSettingsForm();
  ASSERT_FALSE(settings->isVisible());

  form.MinimizeClick();
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(help->isVisible());
  EXPECT_FALSE(search->isVisible());
  // The default of -1 stands for a missing entry, so the check also proves that minimising stored
  // the place.
  EXPECT_EQ(TPropertyStorage::ReadInteger(help->objectName(), QStringLiteral("Left"), -1), 101);
  EXPECT_EQ(TPropertyStorage::ReadInteger(search->objectName(), QStringLiteral("Height"), -1), 351);
  // Moved while hidden: the saved places count.
  help->setGeometry(5, 5, 200, 200);
  search->setGeometry(6, 6, 200, 200);

  action(form, "MenuItem4")->trigger();  // "&Show"
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.isMinimized());
  EXPECT_EQ(form.geometry(), mainPlace);
  EXPECT_TRUE(help->isVisible());
  EXPECT_TRUE(search->isVisible());
  EXPECT_EQ(help->geometry(), helpPlace);
  EXPECT_EQ(search->geometry(), searchPlace);
  EXPECT_FALSE(settings->isVisible()) << "only what was open comes back";
  help->hide();
  search->hide();
  form.CleanUp();
}

TEST_F(TrayWindowTest, TheSystemsMinimiseHidesThePlayerAndItsRestoreComesBackThroughShow) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  form.helpButtonClick();
  QWidget* help = GetFactory()->GetHelpForm();
  ASSERT_TRUE(help->isVisible());
  form.showMinimized();
  // The minimised state is turned into hiding through the event loop, unlike MinimizeClick above,
  // whose effect is checked at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, kWaitMs)) << "hidden to the tray";
  EXPECT_FALSE(help->isVisible());
  form.BringToFront();  // a second start
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(help->isVisible());
  help->hide();
  form.CleanUp();
}

// The stand-in is a window a person uses: its icon opens the menu, whose "&Show" brings the
// player back; it stays on screen while the player is hidden and goes with the icon.
TEST_F(TrayWindowTest, TheStandInsWindowOpensTheMenuWhoseShowBringsThePlayerBack) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  StandInTrayWindow* area = tray(form)->Window();
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->isVisible());
  EXPECT_TRUE(area->isWindow());
  EXPECT_EQ(area->IconButton()->toolTip(), QStringLiteral("The Qorvane"));
  EXPECT_FALSE(area->IconButton()->icon().isNull());
  EXPECT_GE(area->IconButton()->width(), StandInTrayWindow::kIconSide) << "big enough to touch";
  const QRect screen = area->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(area->frameGeometry())) << "inside the screen";

  struct Way {
    const char* name;
    std::function<void()> minimise;
  };
  // Both ways run against the same form, so the second pass also shows that hiding and coming back
  // can be repeated.
  const Way ways[] = {
      {"the icon bar's minimise", [&] { form.MinimizeClick(); }},
      {"the system's minimise", [&] { form.showMinimized(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    way.minimise();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, kWaitMs)) << "hidden to the tray";
    EXPECT_TRUE(area->isVisible()) << "the way back stays";
    // While the player is hidden this window carries the icon that leads back to it, so a close
    // request must leave it standing.
    area->close();
    EXPECT_TRUE(area->isVisible()) << "a close does not take it away";

    QMenu* menu = tray(form)->ContextMenu();
    QTest::mouseClick(area->IconButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kWaitMs)) << "a touch opens the menu";
    QAction* show = action(form, "MenuItem4");
    ASSERT_TRUE(menu->actions().contains(show));
    // The click lands on the middle of the entry as a person's would, instead of triggering the
    // action directly. The entry's rectangle is asked for after the menu is on screen and laid
    // out.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(show).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isVisible() && !form.isMinimized(); }, kWaitMs));
    EXPECT_FALSE(menu->isVisible());
  }
  form.CleanUp();
  // The clean-up gives up the icon and its window with it, so the area pointer must not be used
  // after this point.
  EXPECT_EQ(form.trayIcon, nullptr);
}

TEST_F(TrayWindowTest, TheSettingsDialogHidesTheIconWhileItIsOpen) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  form.settingsButtonClick();
  TSettingsForm* settings = GetFactory()->GetSettingsForm();
  ASSERT_TRUE(settings->isVisible());
  EXPECT_FALSE(tray(form)->IsVisible());
  EXPECT_FALSE(tray(form)->Window()->isVisible());
  settings->close();
  EXPECT_TRUE(tray(form)->IsVisible());
  EXPECT_TRUE(tray(form)->Window()->isVisible());
  form.CleanUp();
}

TEST_F(TrayWindowTest, AfterCleanUpTheRestoreDoesNothing) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  form.MinimizeClick();
  ASSERT_FALSE(form.isVisible());
  // The clean-up comes while the player is hidden, so the restore that follows meets a window with
  // something to bring back and must still leave it hidden.
  form.CleanUp();
  form.TrayIconRestore();
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
