// Pointer moves over the real window and its lists keep the idle counters
// honest and put an enlarged visualisation back in its skin rectangle.

#include <gtest/gtest.h>

#include <QTest>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "mainwindow/input/IdleState.h"
#include "platform/log/Log.h"
#include "tests/app/ShippedSkinWindowFixture.h"

class PointerIdleWindowTest : public ShippedSkinWindowFixture {
 protected:
  void SetUp() override {
    ShippedSkinWindowFixture::SetUp();
    // The skin is chosen before a test creates its form, which then starts with it.
    chooseSkin(QStringLiteral("The Qorvane.zip"));
  }
};

TEST_F(PointerIdleWindowTest, AVerticalMoveUndoesTheZoomAHorizontalOneOnlyWithTheZoomOption) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  showAndStart(form);
  QWidget* spectrum = form.findChild<QWidget*>(QStringLiteral("SpectrumPanel1"));
  ASSERT_NE(spectrum, nullptr);
  // Taken before the first zoom, as this is the place the panel must return to.
  const QRect skinPlace = spectrum->geometry();
  IdleState& idle = form.Idle();
  // Puts the form into the zoomed state by hand, without waiting for the idle time to run out. The
  // 7 is just a value other than 0, so a reset counter can be told from an untouched one.
  auto zoom = [&] {
    spectrum->setGeometry(150, 150, form.width() - 300, form.height() - 300);
    idle.zoomed = true;
    idle.screensaverTicks = idle.coverTicks = idle.zoomTicks = 7;
  };
  QWidget* queue = form.queue();
  // Gives the first case a known point to be measured from.
  QTest::mouseMove(queue, QPoint(20, 20));
  ASSERT_EQ(idle.lastPointer, QPoint(20, 20));

  struct Case {
    const char* name;
    bool zoomOption;
    QPoint to;
    bool undone;
  };
  // Each move starts where the one before ended, so the order matters: (20,20) to (40,20) changes
  // only x, (40,20) to (40,30) only y, and (40,30) to (60,30) only x again, now with the option
  // on.
  const Case cases[] = {
      {"across, option off", false, QPoint(40, 20), false},
      {"down, option off", false, QPoint(40, 30), true},
      {"across, option on", true, QPoint(60, 30), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptionFlags::setProperty(OptionCaption::kZoomVisualisationWhenNotTouched, c.zoomOption);
    // Zooms anew for each case, since the case before may have ended the zoom.
    zoom();
    QTest::mouseMove(queue, c.to);
    EXPECT_EQ(idle.screensaverTicks, 0);
    EXPECT_EQ(idle.coverTicks, 0) << "the pointer moved";
    EXPECT_EQ(idle.zoomed, !c.undone);
    // The zoom counter restarts only with an undone zoom, while the other two counters restart on
    // either kind of move.
    EXPECT_EQ(idle.zoomTicks, c.undone ? 0 : 7);
    if (c.undone) { EXPECT_EQ(spectrum->geometry(), skinPlace); }
    EXPECT_EQ(idle.lastPointer, c.to);
  }
  form.CleanUp();
}

// The enlarged visualisation covers the window: a move over it ends the zoom like any other. Over
// the panel in its skin place a move is the visualisation's own and counts for nothing.
TEST_F(PointerIdleWindowTest, AMoveOverTheEnlargedSpectrumEndsTheZoomAndOtherwiseCountsForNothing) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  showAndStart(form);
  QWidget* spectrum = form.findChild<QWidget*>(QStringLiteral("SpectrumPanel1"));
  ASSERT_NE(spectrum, nullptr);
  spectrum->show();
  const QRect skinPlace = spectrum->geometry();
  IdleState& idle = form.Idle();
  const QString line = QStringLiteral("SpectrumPanel1MouseMove: During vis zoom");

  // Emptied so that the line, if found later, can only come from the moves below.
  Log::memory().clear();
  idle.screensaverTicks = 7;
  QTest::mouseMove(spectrum, QPoint(10, 10));
  // The panel is in its skin place here, so the move leaves the counter at 7.
  EXPECT_EQ(idle.screensaverTicks, 7);
  EXPECT_FALSE(Log::memory().toText().contains(line));

  spectrum->setGeometry(150, 150, form.width() - 300, form.height() - 300);
  // The flag is set together with the larger geometry, as the zoom would leave them.
  idle.zoomed = true;
  QTest::mouseMove(spectrum, QPoint(30, 40));
  EXPECT_TRUE(Log::memory().toText().contains(line));
  EXPECT_FALSE(idle.zoomed);
  EXPECT_EQ(idle.screensaverTicks, 0);
  EXPECT_EQ(spectrum->geometry(), skinPlace);
  form.CleanUp();
}
