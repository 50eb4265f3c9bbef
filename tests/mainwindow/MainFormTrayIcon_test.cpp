// The tray animation over the window's icon slot: the icon is made at the
// first showing and goes at the clean-up, both after the animation was made,
// so the animation follows the slot, never an icon that has gone.

#include "mainwindow/MainFormTrayIcon.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QIcon>
#include <QTest>
#include <memory>

#include "mainwindow/TrayAnimation.h"
#include "platform/log/Log.h"
#include "platform/tray/TrayIcon.h"

namespace {

// Counts the pictures it was given into a count that outlives it.
class CountingIcon : public TrayIcon {
 public:
  explicit CountingIcon(int& frames) : frames_(frames) {}
  bool IsVisible() const override { return true; }
  void SetVisible(bool) override {}
  void SetIcon(const QIcon&) override { ++frames_; }
  void SetToolTip(const QString&) override {}
  void SetContextMenu(QMenu*) override {}

 private:
  int& frames_;
};

// Runs events until done() holds or a generous deadline passes.
template <typename Done>
bool waitFor(Done done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 10000) return false;
    QTest::qWait(20);
  }
  return true;
}

class MainFormTrayIconTest : public ::testing::Test {
 protected:
  MainFormTrayIconTest() { Log::memory().clear(); }
  ~MainFormTrayIconTest() override { Log::memory().clear(); }

  int frames = 0;
  std::unique_ptr<TrayIcon> slot;  // empty until the first showing
  MainFormTrayIcon target{slot};
  TrayAnimation animation{target};
};

}  // namespace

TEST_F(MainFormTrayIconTest, TheAnimationFollowsTheIconAsItComesAndGoes) {
  // Before the first showing there is no icon to turn.
  EXPECT_FALSE(target.Exists());
  animation.Update(true);
  EXPECT_FALSE(animation.Animating());

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The icon is made (again): it turns while something plays.
    slot = std::make_unique<CountingIcon>(frames);
    frames = 0;
    ASSERT_TRUE(target.Exists());
    animation.Update(true);
    EXPECT_TRUE(animation.Animating());
    EXPECT_TRUE(waitFor([&] { return frames >= 3; })) << frames << " frames";

    // The clean-up takes the icon while it turns: the next step notices and stops.
    slot.reset();
    const int shown = frames;
    EXPECT_TRUE(waitFor([&] { return !animation.Animating(); }));
    EXPECT_EQ(frames, shown);
  }
}
