// The overlay message through the real window: the shutdown countdown puts
// its text on the overlay, over the whole primary screen, until the guest
// clicks it away.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "controls/TGradientLabel.h"
#include "core/ShowMessageDialog.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TGlassForm.h"
#include "tests/app/LibraryWindowFixture.h"

// Runs the shutdown command with QORVANE_POWER set to "record" and looks for the request as a log
// line. A repeating timer, running from SetUp to TearDown, answers the modal question that would
// otherwise hold up the test's direct call to the click handler.
class GlassOverlayWindowTest : public LibraryWindowFixture {
 protected:
  void SetUp() override {
    LibraryWindowFixture::SetUp();
    previousPower_ = qgetenv("QORVANE_POWER");
    qputenv("QORVANE_POWER", "record");
    // The shutdown's question is answered with its default button, Yes.
    QObject::connect(&answerer_, &QTimer::timeout, [] {
      // Ticks that find no modal window do nothing, so the timer can start before the question
      // exists.
      if (QApplication::activeModalWidget()) AnswerOpenDialogs();
    });
    answerer_.start(20);
  }
  void TearDown() override {
    answerer_.stop();
    // A null array means the variable was unset, which differs from set but empty, so it is
    // removed again rather than restored as empty.
    if (previousPower_.isNull())
      qunsetenv("QORVANE_POWER");
    else
      qputenv("QORVANE_POWER", previousPower_);
    LibraryWindowFixture::TearDown();
  }

 private:
  QTimer answerer_;
  QByteArray previousPower_;
};

TEST_F(GlassOverlayWindowTest, TheShutdownCountdownStaysOnTheOverlayUntilAClick) {
  writeLibrary({QStringLiteral("Alive")});
  // The 30 stored here must come back in both the log line and the overlay's text.
  TPropertyStorage::WriteString("TMainForm", "Shutdown - Countdown", "30");
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  TGlassForm* glass = GetFactory()->GetGlassForm();
  ASSERT_FALSE(glass->isVisible());

  form.shutdownBtnClick();
  ASSERT_TRUE(Log::memory().toText().contains(QStringLiteral("Power: recorded poweroff countdown=30")));
  EXPECT_TRUE(glass->isVisible());
  EXPECT_EQ(glass->textLabel()->text(), QStringLiteral("The computer will shutdown in 30 seconds"));
  EXPECT_EQ(glass->geometry(), QGuiApplication::primaryScreen()->geometry());
  EXPECT_FALSE(glass->Timer1()->isActive()) << "no closing time of its own";

  // Without an explicit point, mouseClick would press the label's centre.
  QTest::mouseClick(glass->textLabel(), Qt::LeftButton, {}, glass->CursorAtShow());
  EXPECT_FALSE(glass->isVisible());
  EXPECT_TRUE(form.isVisible()) << "the player runs on";
  form.CleanUp();
}
