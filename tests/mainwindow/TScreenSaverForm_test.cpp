#include "mainwindow/TScreenSaverForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "playback/TMyQueue.h"

class TScreenSaverFormTest : public ::testing::Test {
 protected:
  enum class Press { Mouse, Key, MouseOnQueue };
};

TEST_F(TScreenSaverFormTest, AMouseOrKeyPressClosesTheModalScreensaver) {
  for (Press press : {Press::Mouse, Press::Key, Press::MouseOnQueue}) {
    SCOPED_TRACE(static_cast<int>(press));
    TScreenSaverForm form;
    bool wasModal = false;
    bool wasFullScreen = false;
    QTimer::singleShot(0, &form, [&] {
      wasModal = form.isVisible() && QApplication::activeModalWidget() == &form;
      wasFullScreen = form.isFullScreen();
      if (press == Press::Key) QTest::keyClick(&form, Qt::Key_Space);
      if (press == Press::Mouse) QTest::mouseClick(&form, Qt::LeftButton);
      if (press == Press::MouseOnQueue) QTest::mouseClick(form.Queue(), Qt::LeftButton, {}, QPoint(1, 1));
    });
    // A form the press did not close still lets the test end.
    bool rescued = false;
    QTimer::singleShot(5000, &form, [&] {
      rescued = true;
      form.hide();
    });
    form.ShowModal();
    EXPECT_FALSE(rescued);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(wasFullScreen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}
