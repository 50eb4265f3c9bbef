// The play commands through the real main window: strokes drawn on its queue, its actions and the
// volume steps reach the commands the window owns.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <cmath>
#include <memory>

#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "playback/AudioValues.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "tests/app/MainWindowFixture.h"

namespace {

// Each test builds its own window without showing it, so the tick timer is still stopped and the
// queue changes only when the test acts on it. Songs go in through queueOneSong, strokes go in
// through draw, and queueCount reads the result.
class PlayControlWindow : public MainWindowFixture {
 protected:
  // Needs an empty queue, since it expects a count of exactly 1 afterwards. The lock is given back
  // before queueCount, which takes it again itself.
  void queueOneSong(TMainForm& form) {
    PlayQueue* queue = &form.Player().Queue();
    queue->LockSongs();
    queue->AddSongsToQueueDelayed(
        {std::make_shared<TSong>(QStringLiteral("T"), QStringLiteral("A"), QString(),
                                 QStringLiteral("/music/t.mp3"), QString(), QString(), QString(),
                                 QStringLiteral("Pop"), 180, 3)},
        true, true);
    queue->UnlockSongs();
    ASSERT_EQ(queueCount(form), 1);
  }
  static int queueCount(TMainForm& form) {
    form.Player().Queue().LockSongs();
    const int count = form.Player().Queue().GetQueueCount();
    form.Player().Queue().UnlockSongs();
    return count;
  }
  // Presses, moves through the points and releases, as a mouse on the queue.
  static void draw(QWidget* control, const QList<QPointF>& points) {
    // The first point presses, the last releases and those between move. A single point would only
    // press, because the first index is tested before the last.
    for (qsizetype i = 0; i < points.size(); ++i) {
      const QPointF at = points[i];
      const QEvent::Type type = i == 0                   ? QEvent::MouseButtonPress
                                : i + 1 == points.size() ? QEvent::MouseButtonRelease
                                                         : QEvent::MouseMove;
      // Qt names no causing button for a move and lists the left one as held; a release names the
      // left button but no longer lists it as held.
      const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
      const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      QMouseEvent event(type, at, at, at, button, buttons, Qt::NoModifier);
      // sendEvent delivers before it returns and does not take ownership, so the event can live on
      // the stack.
      QCoreApplication::sendEvent(control, &event);
    }
  }
  static QList<QPointF> line(QPointF from, QPointF to) {
    QList<QPointF> points;
    // Both ends are included: 31 points in 30 equal steps. From (20, 10) to (160, 10), step 15
    // gives (90, 10).
    for (int s = 0; s <= 30; ++s) points << from + (to - from) * (s / 30.0);
    return points;
  }
};

TEST_F(PlayControlWindow, StrokesOnTheQueueAndTheActionsReachTheCommands) {
  TMainForm form;
  auto action = [&form](const char* name) { return form.findChild<QAction*>(QString::fromLatin1(name)); };
  EXPECT_EQ(action("NextAction")->text(), QStringLiteral("Play next song"));
  EXPECT_EQ(action("PauseAction")->text(), QStringLiteral("Pause"));
  EXPECT_EQ(action("ClearAction")->text(), QStringLiteral("Clear queue"));
  EXPECT_EQ(action("ClearStopAction")->text(), QStringLiteral("Reset playlist"));

  // The "Reset" Z drawn on the queue clears it.
  queueOneSong(form);
  QList<QPointF> z = line({20, 10}, {160, 10});
  // The three lines go to draw as one list, so the Z is a single stroke with one press and one
  // release; its corners merely occur twice.
  z << line({160, 10}, {20, 90}) << line({20, 90}, {160, 90});
  draw(form.queue(), z);
  EXPECT_EQ(queueCount(form), 0);

  // A circle is no command of the queue's.
  QList<QPointF> circle;
  // 37 points around (100, 60) with radius 40, closing where they began at (140, 60).
  for (int degrees = 0; degrees <= 360; degrees += 10)
    circle << QPointF(100 + 40 * std::cos(degrees * M_PI / 180), 60 + 40 * std::sin(degrees * M_PI / 180));
  draw(form.queue(), circle);
  // The queue is already empty here, so its count would prove nothing; the log, cleared in SetUp,
  // shows that the stroke was recognised and turned down.
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Unhandled gesture: GestureID=27")));

  queueOneSong(form);
  action("ClearAction")->trigger();
  EXPECT_EQ(queueCount(form), 0);

  // "Reset playlist" waits for the tick to run.
  queueOneSong(form);
  // The same song meets the action twice: with the timer stopped the count stays 1, with it
  // running the count falls to 0.
  ASSERT_FALSE(form.secondTimer()->isActive());
  action("ClearStopAction")->trigger();
  EXPECT_EQ(queueCount(form), 1);
  form.secondTimer()->start();
  action("ClearStopAction")->trigger();
  form.secondTimer()->stop();
  EXPECT_EQ(queueCount(form), 0);
  EXPECT_EQ(form.lastHint.title, QStringLiteral("No songs chosen!"));
}

TEST_F(PlayControlWindow, VolumeStepsMoveThePlaybackValueAndStoreIt) {
  TMainForm form;
  const AudioValues* values = GetFactory()->GetSettingsForm()->audioValues();
  const int before = values->Position(AudioValues::Playback);
  // Leaves room for a whole step of 5: from 95 it ends at 100.
  ASSERT_LE(before, 95);
  form.volUpBtnClick();
  EXPECT_EQ(values->Position(AudioValues::Playback), before + 5);
  // A missing entry reads as -1 and fails the comparison.
  EXPECT_EQ(
      TPropertyStorage::ReadInteger(QStringLiteral("SettingsForm"), QStringLiteral("SliderVol_Position"), -1),
      before + 5);
  form.volDownBtnClick();
  EXPECT_EQ(values->Position(AudioValues::Playback), before);
}

}  // namespace
