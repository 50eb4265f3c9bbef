// The tray icon's animation: the frames the build drew, the start and stop of
// the turning on the play state, and no icon.

#include "mainwindow/TrayAnimation.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QTest>

#include "mainwindow/TrayIconTarget.h"
#include "platform/log/Log.h"

// Drives the animation against a recorder instead of a real tray icon and identifies each picture
// by comparing its pixels with the frames in the resources. The recorder is declared before the
// animation, which takes it as its target, and so also outlives it.
class TrayAnimationTest : public ::testing::Test {
 protected:
  static constexpr int kFrames = 8;
  static constexpr int kStill = 4;
  static constexpr int kEdge = 32;

  // Keeps the pictures it was given.
  struct Recorder : TrayIconTarget {
    bool exists = true;
    QList<QImage> shown;
    bool Exists() const override { return exists; }
    // Stores a picture even when exists is false, so staying quiet without an icon is left to the
    // animation and a stray frame would show up in the tests.
    void SetFrame(const QIcon& frame) override { shown << comparable(frame.pixmap(kEdge, kEdge).toImage()); }
  };

  // QImage equality also depends on the pixel format, so both sides are brought to the same one
  // before they are compared.
  static QImage comparable(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  static QImage frame(int index) { return comparable(QImage(QStringLiteral(":/Tray/%1").arg(index))); }
  // The index of the frame picture is, -1 for none.
  static int indexOf(const QImage& picture) {
    // The lowest match wins. If frames 2 and 5 were identical, frame 5 would be reported as 2,
    // which is how the test of the single frames notices duplicates.
    for (int index = 0; index < kFrames; ++index) {
      if (frame(index) == picture) return index;
    }
    return -1;
  }
  static int logged() {
    return Log::memory().toText().count(QStringLiteral("Changed tray icon animation state"));
  }

  // The log is shared by the whole process, so it is emptied before and after each test for
  // logged() to count from zero.
  TrayAnimationTest() { Log::memory().clear(); }
  ~TrayAnimationTest() override { Log::memory().clear(); }

  Recorder recorder;
  TrayAnimation animation{recorder};
};

TEST_F(TrayAnimationTest, EveryFrameIsASmallPictureOfItsOwn) {
  for (int index = 0; index < kFrames; ++index) {
    SCOPED_TRACE(index);
    const QImage picture = frame(index);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(kEdge, kEdge));
    EXPECT_EQ(indexOf(picture), index) << "an earlier frame looks the same";
    // A round emblem: the corners show the tray through.
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
  }
  EXPECT_EQ(comparable(TrayAnimation::StillPicture().pixmap(kEdge, kEdge).toImage()), frame(kStill));
}

TEST_F(TrayAnimationTest, PlayingTurnsTheFramesInOrderUntilItStops) {
  animation.Update(true);
  EXPECT_EQ(logged(), 1);
  EXPECT_TRUE(animation.Animating());
  // Steps of 150 ms: four frames well within a second.
  ASSERT_TRUE(QTest::qWaitFor([this] { return recorder.shown.size() >= 4; }, 3000));
  for (int step = 0; step < 4; ++step) EXPECT_EQ(indexOf(recorder.shown[step]), step) << step;

  animation.Update(true);
  EXPECT_EQ(logged(), 1) << "no change, no line";

  animation.Update(false);
  EXPECT_EQ(logged(), 2);
  EXPECT_FALSE(animation.Animating());
  EXPECT_EQ(indexOf(recorder.shown.last()), kStill);
  const qsizetype stopped = recorder.shown.size();
  // Longer than two steps of 150 ms, so a timer still running would have added a frame.
  QTest::qWait(400);
  EXPECT_EQ(recorder.shown.size(), stopped) << "the turning went on";

  // Playing again starts from the first frame.
  animation.Update(true);
  EXPECT_EQ(logged(), 3);
  // Read without waiting, so Update itself has to set the first frame instead of leaving it to the
  // first timer step.
  EXPECT_EQ(indexOf(recorder.shown.last()), 0);
}

TEST_F(TrayAnimationTest, NotPlayingFromTheStartChangesNothing) {
  animation.Update(false);
  EXPECT_EQ(logged(), 0);
  EXPECT_TRUE(recorder.shown.isEmpty());
}

TEST_F(TrayAnimationTest, WithoutATrayIconNothingHappens) {
  recorder.exists = false;
  for (bool playing : {true, false, true}) animation.Update(playing);
  EXPECT_EQ(logged(), 0);
  EXPECT_FALSE(animation.Animating());
  QTest::qWait(400);
  EXPECT_TRUE(recorder.shown.isEmpty());
}

TEST_F(TrayAnimationTest, AnIconThatGoesStopsTheTurning) {
  animation.Update(true);
  ASSERT_TRUE(QTest::qWaitFor([this] { return recorder.shown.size() >= 2; }, 3000));
  recorder.exists = false;
  // Gives the step that is due after at most 150 ms time to find the icon gone before the count is
  // taken.
  QTest::qWait(200);
  const qsizetype gone = recorder.shown.size();
  QTest::qWait(400);
  EXPECT_EQ(recorder.shown.size(), gone);
  // A new icon is animated afresh.
  recorder.exists = true;
  animation.Update(true);
  EXPECT_EQ(indexOf(recorder.shown.last()), 0);
  // Update has already added one frame, so two more than before needs at least one timer step.
  EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.shown.size() >= gone + 2; }, 3000));
}
