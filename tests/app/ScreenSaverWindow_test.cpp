// The screensaver on a full-HD screen as the player makes it: the queue's
// place, the close by a left click, and the main window's menu on a right click.

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TScreenSaverForm.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "tests/app/PlayerFolders.h"
#include "tests/support/TestEnvironment.h"

class ScreenSaverWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationClosing = false;
    Log::memory().clear();
    APPDIR = folders.appDir();
  }
  void TearDown() override { DeleteFactory(); }

  // Runs the modal screensaver, doing whatWhileShowing once it shows; a
  // screensaver left showing is hidden after it. Returns whether it was.
  static bool showModalAndDo(TScreenSaverForm& saver, const std::function<void()>& whatWhileShowing) {
    bool leftShowing = false;
    QTimer::singleShot(0, &saver, [&] {
      whatWhileShowing();
      leftShowing = saver.isVisible();
      saver.hide();
    });
    saver.ShowModal();
    return leftShowing;
  }

  ScopedProcessValues processValues;
  ScopedSettings settings;
  PlayerFolders folders;
};

TEST_F(ScreenSaverWindowTest, TheQueueStandsCentredOnTheScreenAndALeftClickEndsTheShow) {
  TScreenSaverForm& saver = *GetFactory()->GetScreenSaverForm();
  QRect windowShown;
  QRect queueShown;
  bool queueVisible = false;

  const bool leftShowing = showModalAndDo(saver, [&] {
    windowShown = saver.geometry();
    queueShown = saver.Queue()->geometry();
    queueVisible = saver.Queue()->isVisible();
    QTest::mouseClick(saver.Queue(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  });

  EXPECT_EQ(windowShown, QRect(0, 0, 1920, 1080));
  EXPECT_EQ(queueShown, QRect(710, 100, 500, 880));
  EXPECT_TRUE(queueVisible);
  EXPECT_FALSE(leftShowing);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("ScreenSaverForm: FormCloseQuery")));
  EXPECT_FALSE(saver.Queue()->isVisibleTo(&saver));
}

TEST_F(ScreenSaverWindowTest, ARightClickOpensTheMainWindowsMenuAtTheClickOnlyWhileTheOptionIsOn) {
  {
    TMainForm form;
    TScreenSaverForm& saver = *GetFactory()->GetScreenSaverForm();
    QMenu* menu = form.findChild<QMenu*>(QStringLiteral("MainMenu"));
    ASSERT_NE(menu, nullptr);
    for (const bool option : {false, true}) {
      SCOPED_TRACE(option ? "option on" : "option off");
      OptionFlags::setProperty(OptionCaption::kShowRightClickMenu, option);
      bool menuShown = false;
      QPoint menuAt;
      const bool leftShowing = showModalAndDo(saver, [&] {
        QTest::mouseClick(saver.Queue(), Qt::RightButton, Qt::NoModifier, QPoint(10, 20));
        menuShown = menu->isVisible();
        menuAt = menu->pos();
        menu->hide();
      });
      EXPECT_TRUE(leftShowing) << "a right click never closes the screensaver";
      EXPECT_EQ(menuShown, option);
      if (option) {
        EXPECT_EQ(menuAt, QPoint(720, 120));
      }
    }
  }
  // The screensaver outlives the main window and must not call it afterwards.
  EXPECT_EQ(GetFactory()->GetScreenSaverForm()->Partner(), nullptr);
}
