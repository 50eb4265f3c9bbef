// The application key hook with real key events: a press made in a widget deep inside its window,
// in a modal dialog's edit and through the window as the system sends it reaches the handler
// once, and a swallowed one reaches no widget at all.

#include "platform/keys/KeyHook.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/keys/KeyHookHandler.h"

namespace {

// Records the texts it is handed and swallows those it is told to.
class RecordingKeyHandler : public KeyHookHandler {
 public:
  void KeyDown(const QString& text, bool& passOn) override {
    EXPECT_TRUE(passOn) << "the hook hands every press over passing on";
    texts << text;
    passOn = !swallowed.contains(text);
  }
  QStringList texts;
  QStringList swallowed;
};

// Counts the presses and releases it receives; an unused press goes on to the parent.
class KeyCountingWidget : public QWidget {
 public:
  explicit KeyCountingWidget(QWidget* parent = nullptr) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
  int presses = 0;
  int releases = 0;
  bool usesKeys = false;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    ++presses;
    event->setAccepted(usesKeys);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    ++releases;
    event->setAccepted(usesKeys);
  }
};

// A window, a panel in it and a focused widget in the panel.
class KeyHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(200, 200);
    window.show();
    inner->setFocus();
  }

  KeyCountingWidget window;
  KeyCountingWidget* panel = new KeyCountingWidget(&window);
  KeyCountingWidget* inner = new KeyCountingWidget(panel);
  RecordingKeyHandler handler;
  KeyHook hook{handler};
};

TEST_F(KeyHookTest, EachPressReachesTheHandlerOnceAndASwallowedOneNoWidget) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool innerUsesKeys;
    QStringList texts;  // handed over for one click
    bool swallowed;
    // Per click; the window's are the panel's: nothing between uses a key.
    int innerPresses;
    int panelPresses;
    int innerReleases;
  };
  const Case cases[] = {
      {"an unused key climbs to the window", Qt::Key_F2, Qt::NoModifier, false, {"F2"}, false, 1, 1, 1},
      {"a used key stops at its widget", Qt::Key_F2, Qt::NoModifier, true, {"F2"}, false, 1, 0, 1},
      {"a swallowed key and its release reach no widget", Qt::Key_F2, Qt::NoModifier, false, {"F2"}, true, 0,
       0, 0},
      {"a modifier is a press of its own, and part of the key's text", Qt::Key_F1, Qt::ControlModifier, false,
       {"", "Ctrl+F1"}, false, 2, 2, 2},
  };
  hook.Enable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handler.texts.clear();
    handler.swallowed = c.swallowed ? c.texts : QStringList{};
    inner->usesKeys = c.innerUsesKeys;
    for (KeyCountingWidget* widget : {&window, panel, inner}) widget->presses = widget->releases = 0;
    // Three clicks in a row: each press is one of its own, though Qt makes them at one address.
    for (int click = 1; click <= 3; ++click) QTest::keyClick(inner, c.key, c.modifiers);
    EXPECT_EQ(handler.texts, c.texts + c.texts + c.texts);
    EXPECT_EQ(inner->presses, 3 * c.innerPresses);
    EXPECT_EQ(panel->presses, 3 * c.panelPresses);
    EXPECT_EQ(window.presses, 3 * c.panelPresses);
    EXPECT_EQ(inner->releases, 3 * c.innerReleases);
  }
}

TEST_F(KeyHookTest, AKeyMadeByTheSystemReachesTheHandlerOnce) {
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  inner->setFocus();
  ASSERT_TRUE(inner->hasFocus());
  hook.Enable();
  // Sent to the native window, which gives it to the focused widget.
  QTest::keyClick(window.windowHandle(), Qt::Key_F3);
  QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::ShiftModifier);
  EXPECT_EQ(handler.texts, (QStringList{QStringLiteral("F3"), QString(), QStringLiteral("Shift+A")}));
  EXPECT_EQ(inner->presses, 3);
  EXPECT_EQ(window.presses, 3);
}

TEST_F(KeyHookTest, AKeyInAModalDialogsEditIsSeenAndCanBeSwallowed) {
  hook.Enable();
  handler.swallowed = {QStringLiteral("F3")};
  QDialog dialog(&window);
  auto* edit = new QLineEdit(&dialog);
  (new QVBoxLayout(&dialog))->addWidget(edit);
  QTimer::singleShot(0, &dialog, [&] {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A);
    QTest::keyClick(edit, Qt::Key_F3);
    QTest::keyClick(edit, Qt::Key_B);
    dialog.accept();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(handler.texts, (QStringList{QStringLiteral("A"), QStringLiteral("F3"), QStringLiteral("B")}));
  EXPECT_EQ(edit->text(), QStringLiteral("ab"));
}

TEST_F(KeyHookTest, AHeldKeyCountsOnceAndItsRepeatsGoWhereItsPressWent) {
  hook.Enable();
  handler.swallowed = {QStringLiteral("F1")};
  auto hold = [this](Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(inner, &press);
    for (int repeat = 0; repeat < 4; ++repeat) {
      QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier, text, true);
      QCoreApplication::sendEvent(inner, &again);
    }
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(inner, &release);
  };
  hold(Qt::Key_F1, QString());
  EXPECT_EQ(handler.texts, QStringList{QStringLiteral("F1")});
  EXPECT_EQ(inner->presses, 0);
  EXPECT_EQ(inner->releases, 0);
  hold(Qt::Key_X, QStringLiteral("x"));
  EXPECT_EQ(handler.texts, (QStringList{QStringLiteral("F1"), QStringLiteral("X")}));
  EXPECT_EQ(inner->presses, 5);
  EXPECT_EQ(inner->releases, 1);
}

TEST_F(KeyHookTest, ADisabledOrGoneHookSeesNothing) {
  hook.Enable();
  hook.Enable();
  QTest::keyClick(inner, Qt::Key_F2);
  EXPECT_EQ(handler.texts.size(), 1) << "enabled twice, still once a press";
  hook.Disable();
  QTest::keyClick(inner, Qt::Key_F2);
  EXPECT_EQ(handler.texts.size(), 1);
  EXPECT_EQ(inner->presses, 2);
  hook.Enable();
  QTest::keyClick(inner, Qt::Key_F2);
  EXPECT_EQ(handler.texts.size(), 2);
  {
    RecordingKeyHandler other;
    KeyHook shortLived(other);
    shortLived.Enable();
  }
  QTest::keyClick(inner, Qt::Key_F2);
  EXPECT_EQ(handler.texts.size(), 3);
}

}  // namespace
