#include "mainwindow/TScreenSaverForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "mainwindow/ScreenSaverPartner.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"

namespace {

// Stands in for the main window: remembers where its menu was asked for.
class MenuRecorder : public ScreenSaverPartner {
 public:
  void PopupMainMenu(QPoint globalPos) override { asked.push_back(globalPos); }
  std::vector<QPoint> asked;
};

}  // namespace

class TScreenSaverFormTest : public ::testing::Test {
 protected:
  enum class Press { Mouse, Key, MouseOnQueue };

  void SetUp() override {
    // The option interface reads the newest option list; this one goes with the test.
    options = std::make_unique<TOptionListModel>(QStringList{OptionCaption::kShowRightClickMenu});
    options->TranslateRows([](const QString& text) { return text; });
    Log::memory().clear();
  }

  // Runs the modal window, doing whatWhileShowing once it shows. A window that
  // is still up afterwards is hidden by the test, so the test always ends;
  // returns whether it was still up.
  static bool showModalAndDo(TScreenSaverForm& form, const std::function<void()>& whatWhileShowing) {
    bool stillShowing = false;
    QTimer::singleShot(0, &form, [&] {
      whatWhileShowing();
      QTimer::singleShot(0, &form, [&] {
        stillShowing = form.isVisible();
        form.hide();
      });
    });
    form.ShowModal();
    return stillShowing;
  }

  std::unique_ptr<TOptionListModel> options;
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

// The menu point is the click's place on the screen: the sender's own
// position counts, so a click on the queue is not taken for one at the
// window's corner.
TEST_F(TScreenSaverFormTest, EachButtonDoesWhatItShouldOnTheWindowAndOnTheQueue) {
  struct Case {
    const char* name;
    Qt::MouseButton button;
    bool menuOption;
    bool hasPartner;
    bool onQueue;
    bool closes;
    bool menuAsked;
  };
  const Case cases[] = {
      {"left on the window closes", Qt::LeftButton, true, true, false, true, false},
      {"left on the queue closes, never the menu", Qt::LeftButton, true, true, true, true, false},
      {"right with the menu off does nothing", Qt::RightButton, false, true, false, false, false},
      {"right with the menu on opens it over the window", Qt::RightButton, true, true, false, false, true},
      {"right with the menu on opens it over the queue", Qt::RightButton, true, true, true, false, true},
      {"right without a main window does nothing", Qt::RightButton, true, false, true, false, false},
      {"middle does nothing", Qt::MiddleButton, true, true, true, false, false},
  };
  const QPoint click(10, 20);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    OptionFlags::setProperty(OptionCaption::kShowRightClickMenu, c.menuOption);
    TScreenSaverForm form;
    MenuRecorder partner;
    if (c.hasPartner) form.SetPartner(&partner);
    QWidget* target = c.onQueue ? static_cast<QWidget*>(form.Queue()) : &form;
    bool queueShownWhenClicked = false;

    const bool stillShowing = showModalAndDo(form, [&] {
      queueShownWhenClicked = form.Queue()->isVisible();
      QTest::mouseClick(target, c.button, Qt::NoModifier, click);
    });

    EXPECT_TRUE(queueShownWhenClicked);
    EXPECT_EQ(stillShowing, !c.closes);
    EXPECT_FALSE(form.isVisible()) << "the modal call returned";
    const bool closeQueried =
        Log::memory().toText().contains(QStringLiteral("ScreenSaverForm: FormCloseQuery"));
    EXPECT_EQ(closeQueried, c.closes);
    if (c.closes) {
      EXPECT_FALSE(form.Queue()->isVisibleTo(&form)) << "the queue hides between showings";
    }
    const QPoint queueCorner((screen.width() - 500) / 2, 100);
    const QPoint expected = screen.topLeft() + click + (c.onQueue ? queueCorner : QPoint());
    EXPECT_EQ(partner.asked, c.menuAsked ? std::vector<QPoint>{expected} : std::vector<QPoint>{});
  }
}
