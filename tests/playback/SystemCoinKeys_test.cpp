// The coin keys taken from every window of a real X server (an Xvfb of the test's own): another
// program's window has the focus, keys are typed through XTest as a coin acceptor types them, and
// the credit count and that window's keys show where each press went, in either mode.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "platform/keygrab/X11KeyGrab.h"
#include "platform/log/Log.h"
#include "playback/CreditKeys.h"
#include "tests/playback/FakePlayerTicks.h"
#include "tests/playback/FakePlayerWindow.h"
#include "tests/playback/QueueFixture.h"
#include "tests/support/XvfbServer.h"
#include "tests/support/TestEnvironment.h"

#if defined(QORVANE_TEST_XTEST) && defined(QORVANE_HAVE_X11_KEYGRAB)
#define QORVANE_XTEST_CHECKS 1
// After Qt's headers: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#endif

namespace {

// A key as the test types it: an X key symbol's name, with Control held when asked.
struct Press {
  const char* key;
  bool control = false;
};

#ifdef QORVANE_XTEST_CHECKS

// Not a credit key: typed after each press, its arrival says every key before it was delivered.
constexpr const char* kMarker = "x";

// Another program's window, with the keyboard's focus; it also types, through XTest.
class ForeignWindow {
 public:
  explicit ForeignWindow(const QByteArray& displayName) : display_(XOpenDisplay(displayName.constData())) {
    if (!display_) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 10, 10, 200, 100, 0, 0, 0);
    XSelectInput(display_, window_, KeyPressMask | StructureNotifyMask);
    XMapWindow(display_, window_);
    // Only a window on the screen takes the focus.
    XEvent event;
    do {
      XWindowEvent(display_, window_, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
  }
  ~ForeignWindow() {
    if (display_) XCloseDisplay(display_);
  }
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  bool HasFocus() const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return display_ && focus == window_;
  }

  // Takes a key from every window itself, as another program may.
  void GrabKey(const char* key) {
    XGrabKey(display_, XKeysymToKeycode(display_, XStringToKeysym(key)), 0, DefaultRootWindow(display_),
             False, GrabModeAsync, GrabModeAsync);
    XSync(display_, False);
  }

  void Type(const Press& press) {
    const unsigned control = XKeysymToKeycode(display_, XStringToKeysym("Control_L"));
    const unsigned code = XKeysymToKeycode(display_, XStringToKeysym(press.key));
    if (press.control) XTestFakeKeyEvent(display_, control, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (press.control) XTestFakeKeyEvent(display_, control, False, CurrentTime);
    XSync(display_, False);
  }

  // Types the marker and returns the keys the window got before it, in order; waits (bounded),
  // running the test's event loop meanwhile. Null when the marker did not come.
  std::optional<QStringList> KeysBeforeMarker() {
    Type({kMarker});
    QStringList keys;
    bool marked = false;
    const bool arrived = QTest::qWaitFor(
        [&] {
          while (!marked && XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != KeyPress) continue;
            const QString name = QString::fromLatin1(XKeysymToString(XLookupKeysym(&event.xkey, 0)));
            if (name == QLatin1String(kMarker))
              marked = true;
            else
              keys << name;
          }
          return marked;
        },
        10000);
    if (!arrived) return std::nullopt;
    return keys;
  }

  bool Ready() const { return display_ != nullptr; }

 private:
  Display* display_;
  Window window_ = 0;
};

#endif

class SystemCoinKeysTest : public ::testing::Test, public queuetest::QueueRig {
 protected:
  static void SetUpTestSuite() { server = new XvfbServer; }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  void SetUp() override {
#ifndef QORVANE_XTEST_CHECKS
    GTEST_SKIP() << "Built without XTest (libxtst-dev): the system-wide coin keys are not checked";
#else
    if (server->DisplayName().isEmpty())
      GTEST_SKIP() << "No X server for the test: " << server->Failure().toStdString();
    Log::memory().clear();
    options.TranslateRows([](const QString& text) { return text; });
    settings = std::make_unique<ScopedSettings>();
    foreign = std::make_unique<ForeignWindow>(server->DisplayName());
    ASSERT_TRUE(foreign->Ready());
    ASSERT_TRUE(foreign->HasFocus());
#endif
  }

  void TearDown() override {
    grab.reset();
    credits.reset();
#ifdef QORVANE_XTEST_CHECKS
    foreign.reset();
#endif
    settings.reset();
  }

  void start(bool modeOn, int kept) {
    OptionFlags::setProperty(OptionCaption::kEnableCreditMode, modeOn);
    TPropertyStorage::WriteInteger(QStringLiteral("CreditMode"), QStringLiteral("LastCredit"), kept);
    credits = std::make_unique<CreditKeys>(*queue, screen, ticks);
    grab = X11KeyGrab::Open(server->DisplayName(), *credits, *credits);
    ASSERT_TRUE(grab);
    grab->Enable();
  }

  static bool creditMode() { return OptionFlags::isPropertyOn(OptionCaption::kEnableCreditMode); }

  static inline XvfbServer* server = nullptr;
  ScopedProcessValues processValues;
  std::unique_ptr<ScopedSettings> settings;
  TOptionListModel options{{OptionCaption::kEnableCreditMode}};
  FakePlayerWindow screen;
  FakePlayerTicks ticks;
  std::unique_ptr<CreditKeys> credits;
  std::unique_ptr<X11KeyGrab> grab;
#ifdef QORVANE_XTEST_CHECKS
  std::unique_ptr<ForeignWindow> foreign;
#endif
};

// One key and where it went: to the coin keys (the count and the mode after it) or on to the
// focused window.
struct Step {
  Press press;
  bool taken;
  int creditAfter;
  bool modeAfter;
  QStringList reachedWindow;
};

struct SystemKeyCase {
  const char* name;
  bool modeOn;
  int kept;  // the count at the start
  std::vector<Step> steps;
};

class SystemCoinKeysCases : public SystemCoinKeysTest, public ::testing::WithParamInterface<SystemKeyCase> {};

TEST_P(SystemCoinKeysCases, EachKeyGoesToTheCoinKeysOrOnToTheFocusedWindow) {
#ifdef QORVANE_XTEST_CHECKS
  const SystemKeyCase& c = GetParam();
  start(c.modeOn, c.kept);
  int handled = 0;
  for (const Step& step : c.steps) {
    SCOPED_TRACE(step.press.key);
    foreign->Type(step.press);
    const std::optional<QStringList> reached = foreign->KeysBeforeMarker();
    ASSERT_TRUE(reached) << "the marker key never reached the focused window";
    EXPECT_EQ(*reached, step.reachedWindow);
    if (step.taken) ++handled;
    // The taken key's press comes through the event loop; the grab follows a mode change before
    // the next step types on.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ticks.idleResets == handled && queue->Credit() == step.creditAfter; }, 10000));
    EXPECT_EQ(ticks.idleResets, handled);
    EXPECT_EQ(queue->Credit(), step.creditAfter);
    EXPECT_EQ(creditMode(), step.modeAfter);
  }
#endif
}

const QStringList kNothing;

INSTANTIATE_TEST_SUITE_P(
    Keys, SystemCoinKeysCases,
    ::testing::Values(
        SystemKeyCase{
            "ACoinInCreditModeCountsAndNoWindowSeesIt", true, 0, {{{"F2"}, true, 2, true, kNothing}}},
        SystemKeyCase{
            "ACoinOutsideCreditModeGoesOnToTheWindow", false, 0, {{{"F1"}, false, 0, false, {"F1"}}}},
        SystemKeyCase{"TheResetKeyInCreditModeClearsTheCount", true, 5, {{{"F12"}, true, 0, true, kNothing}}},
        SystemKeyCase{
            "TheResetKeyOutsideCreditModeGoesOnToTheWindow", false, 5, {{{"F12"}, false, 5, false, {"F12"}}}},
        SystemKeyCase{"TheToggleKeySwitchesOnAndTheCoinKeysAreTakenAtOnce",
                      false,
                      0,
                      {{{"F11"}, true, 0, true, kNothing}, {{"F3"}, true, 3, true, kNothing}}},
        SystemKeyCase{"TheToggleKeySwitchesOffAndTheCoinKeysGoOnAgain",
                      true,
                      1,
                      {{{"F11"}, true, 1, false, kNothing}, {{"F1"}, false, 1, false, {"F1"}}}},
        SystemKeyCase{
            "ACoinKeyWithControlIsNoCoin", true, 0, {{{"F1", true}, false, 0, true, {"Control_L", "F1"}}}},
        SystemKeyCase{
            "AnotherKeyInCreditModeGoesOnToTheWindow", true, 0, {{{"F5"}, false, 0, true, {"F5"}}}}),
    [](const ::testing::TestParamInfo<SystemKeyCase>& info) { return std::string(info.param.name); });

TEST_F(SystemCoinKeysTest, AKeyAnotherProgramHoldsIsLoggedAndTheOthersAreTaken) {
#ifdef QORVANE_XTEST_CHECKS
  foreign->GrabKey("F1");
  start(true, 0);
  EXPECT_TRUE(Log::memory().toText().contains(
      QStringLiteral("Keys: <F1> cannot be taken from other windows: another program holds it")));
  foreign->Type({"F2"});
  ASSERT_TRUE(foreign->KeysBeforeMarker());
  EXPECT_TRUE(QTest::qWaitFor([&] { return queue->Credit() == 2; }, 10000));
#endif
}

TEST_F(SystemCoinKeysTest, AGrabDisabledOrGoneLetsGoOfEveryKey) {
#ifdef QORVANE_XTEST_CHECKS
  start(true, 0);
  grab->Disable();
  foreign->Type({"F2"});
  EXPECT_EQ(foreign->KeysBeforeMarker(), QStringList{QStringLiteral("F2")});
  grab->Enable();
  grab.reset();
  foreign->Type({"F11"});
  EXPECT_EQ(foreign->KeysBeforeMarker(), QStringList{QStringLiteral("F11")});
  EXPECT_EQ(ticks.idleResets, 0);
  EXPECT_EQ(queue->Credit(), 0);
#endif
}

}  // namespace
