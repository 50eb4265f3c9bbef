/*
 * Drives a shown keyboard widget with synthetic clicks and touches and checks what reaches the
 * line edit that holds the focus. A helper window pairs the edit with the keyboard and clicks keys
 * found by their caption, while an event filter on the edit records the raw key events where the
 * typed text alone does not tell enough. The layout comes from an ini file in the fixture's data
 * folder: a test either writes that file before it builds the window or lets the load create the
 * built-in one. The drawing tests compare grabbed pictures of the keyboard.
 */
#include "controls/TTouchKeyboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetPictures.h"

namespace {

// Key events as they reach the edit.
struct SeenKey {
  int key;
  // Empty for the arrow keys, a control character such as "\r" for Enter.
  QString text;
  Qt::KeyboardModifiers modifiers;
};

// Listens without interfering: the filter returns false for every event, so the edit still types
// while its presses are recorded.
class KeyRecorder : public QObject {
 public:
  explicit KeyRecorder(QObject* target) { target->installEventFilter(this); }
  std::vector<SeenKey> presses;
  int releases = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      presses.push_back({key->key(), key->text(), key->modifiers()});
    }
    if (event->type() == QEvent::KeyRelease) ++releases;
    return false;
  }
};

// A window with an edit above a keyboard, the edit focused as a search box would be.
class KeyboardWindow {
 public:
  // The window is 50 taller than the keyboard, which leaves a strip at the top for the edit. The
  // default size equals that of the built-in layout, so its keys are shown unscaled.
  explicit KeyboardWindow(const QString& layoutPath, QSize keyboardSize = QSize(800, 300)) {
    window.resize(keyboardSize.width(), keyboardSize.height() + 50);
    edit.setGeometry(0, 0, keyboardSize.width(), 40);
    keyboard.setGeometry(QRect(QPoint(0, 50), keyboardSize));
    keyboard.LoadLayoutFile(layoutPath);
    window.show();
    window.activateWindow();
    edit.setFocus();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // Keys are found by their plain caption whatever is switched on: after Shift, the key that types
  // "!" is still asked for as "1". A caption the layout lacks gives an empty rectangle, and the
  // ASSERT then leaves only this function, so the calling test goes on.
  void Click(const QString& caption) {
    const QRect rect = keyboard.KeyRect(caption);
    ASSERT_FALSE(rect.isEmpty()) << caption.toStdString();
    QTest::mouseClick(&keyboard, Qt::LeftButton, {}, rect.center());
    QCoreApplication::processEvents();
  }
  void Click(const QStringList& captions) {
    for (const QString& caption : captions) Click(caption);
  }

  // The edit and the keyboard are members as well as children of the window. Declared after it,
  // they are destroyed first and leave its child list, so the window never tries to delete them.
  QWidget window;
  QLineEdit edit{&window};
  TTouchKeyboard keyboard{&window};
};

class TTouchKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }
  void TearDown() override { Log::memory().clear(); }
  QString path() const { return data.file(QStringLiteral("keyboard.ini")); }

  ScopedDataDir data;
};

TEST_F(TTouchKeyboardTest, ClickedKeysTypeIntoTheFocusedEditWhichKeepsTheFocus) {
  // Caps Lock leaves digits alone, and Shift on top of it turns one letter back to lower case:
  // Caps Lock, Shift, a, b gives "aB". In the arrow case the cursor steps back into "ab", x makes
  // it "axb", and one step right puts y at the end.
  const struct {
    const char* keys;  // captions, "|" between them
    const char* typed;
  } cases[] = {
      {"q|w|e|r|t|y", "qwerty"},
      {"Shift|a|b", "Ab"},
      {"Shift|Shift|a", "a"},
      {"Shift|1|1", "!1"},
      {"Caps Lock|a|b|1|Caps Lock|c", "AB1c"},
      {"Caps Lock|Shift|a|b", "aB"},
      {"a|b|Back|c", "ac"},
      {"a|Space|b", "a b"},
      {"Alt Gr|e|e", "€e"},
      {"Shift|Alt Gr|e|e", "€e"},
      {"a|b|←|x|→|y", "axby"},
      {"æ|Shift|ø|å", "æØå"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // A new window for each case, so that no Caps Lock or text carries over from the one before.
    KeyboardWindow w(path());
    w.Click(QString::fromUtf8(c.keys).split(u'|'));
    EXPECT_EQ(w.edit.text(), QString::fromUtf8(c.typed));
    EXPECT_TRUE(w.edit.hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), &w.edit);
    EXPECT_FALSE(w.keyboard.IsShiftOn()) << "Shift lasts one key";
    EXPECT_FALSE(w.keyboard.IsAltGrOn()) << "AltGr lasts one key";
  }
}

TEST_F(TTouchKeyboardTest, ATouchTypesOnceAndLeavesTheFocusInTheEdit) {
  KeyboardWindow w(path());
  static QPointingDevice* const screen = QTest::createTouchDevice();
  for (const char* caption : {"k", "Shift", "o"}) {
    const QPoint at = w.keyboard.KeyRect(QString::fromUtf8(caption)).center();
    // A touch sequence is sent when its temporary object dies at the end of the statement, so
    // press and release arrive as two separate events.
    QTest::touchEvent(&w.keyboard, screen).press(0, at);
    QTest::touchEvent(&w.keyboard, screen).release(0, at);
    QCoreApplication::processEvents();
  }
  // If a mouse click acted too, k would be typed twice, Shift would go on and off again and o
  // would come twice: "kkoo".
  EXPECT_EQ(w.edit.text(), QStringLiteral("kO")) << "no mouse click made of the touch as well";
  EXPECT_TRUE(w.edit.hasFocus());
}

// The key code follows the character produced: Shift with / is Key_Question, while "a" and "A"
// share Key_A and differ in text and modifier.
TEST_F(TTouchKeyboardTest, EachKeySendsItsQtKeyAndText) {
  const struct {
    const char* keys;
    int key;
    const char* text;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {
      {"a", Qt::Key_A, "a", {}},         {"Shift|a", Qt::Key_A, "A", Qt::ShiftModifier},
      {"7", Qt::Key_7, "7", {}},         {"Shift|/", Qt::Key_Question, "?", Qt::ShiftModifier},
      {"æ", Qt::Key_AE, "æ", {}},        {"Enter", Qt::Key_Return, "\r", {}},
      {"Tab", Qt::Key_Tab, "\t", {}},    {"Back", Qt::Key_Backspace, "\b", {}},
      {"Space", Qt::Key_Space, " ", {}}, {"↑", Qt::Key_Up, "", {}},
      {"↓", Qt::Key_Down, "", {}},       {"←", Qt::Key_Left, "", {}},
      {"→", Qt::Key_Right, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    KeyboardWindow w(path());
    KeyRecorder recorder(&w.edit);
    w.Click(QString::fromUtf8(c.keys).split(u'|'));
    ASSERT_EQ(recorder.presses.size(), 1u) << "Shift alone sends nothing";
    EXPECT_EQ(recorder.presses[0].key, c.key);
    EXPECT_EQ(recorder.presses[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(recorder.presses[0].modifiers, c.modifiers);
    EXPECT_EQ(recorder.releases, 1);
  }
}

TEST_F(TTouchKeyboardTest, AKeyValueSendsItsKeyInsteadOfTheCaption) {
  writeFileBytes(path(),
                 QByteArrayLiteral("[KeyBoard]\nWidth=500\nHeight=100\n[Keys]\nCount=5\n"
                                   "[Key0]\nCaption=x\nKeyValue=65\nX=0\nWidth=100\nHeight=100\n"
                                   "[Key1]\nCaption=d\nKeyValue=52\nX=100\nWidth=100\nHeight=100\n"
                                   "[Key2]\nCaption=f1\nKeyValue=112\nX=200\nWidth=100\nHeight=100\n"
                                   "[Key3]\nCaption=b\nKeyValue=8\nX=300\nWidth=100\nHeight=100\n"
                                   "[Key4]\nCaption=s\nSpecialKey=3\nX=400\nWidth=100\nHeight=100\n"));
  // The widget has the size given in the file, so the keys are clicked unscaled.
  KeyboardWindow w(path(), QSize(500, 100));
  KeyRecorder recorder(&w.edit);
  w.Click({QStringLiteral("x"), QStringLiteral("d"), QStringLiteral("f1"), QStringLiteral("b"),
           QStringLiteral("s"), QStringLiteral("x")});
  // x types "a", d types one character, f1 sends nothing and b deletes what d typed. s then acts
  // as Shift, so the last x gives "A". The four presses are x, d, b and x.
  EXPECT_EQ(w.edit.text(), QStringLiteral("aA"));
  EXPECT_EQ(recorder.presses.size(), 4u) << "a key code without a Qt key sends nothing";
}

TEST_F(TTouchKeyboardTest, KeysAreDrawnAtTheFilesPositionsScaledInTheFilesColours) {
  // Colours as 0x00BBGGRR numbers, the way the file keeps them.
  const struct {
    TColor key, keyDown, text;
    QColor shownKey, shownDown, shownText;
  } keys[] = {
      {0x0000FF, 0x000080, 0xFFFF00, QColor(255, 0, 0), QColor(128, 0, 0), QColor(0, 255, 255)},
      {0x00FF00, 0x008000, 0xFF00FF, QColor(0, 255, 0), QColor(0, 128, 0), QColor(255, 0, 255)},
      {0xFF0000, 0x800000, 0x00FFFF, QColor(0, 0, 255), QColor(0, 0, 128), QColor(255, 255, 0)},
  };
  // Keys 100 wide with 10 between them on a 400 x 200 keyboard, shown at 800 x 300.
  QString text = QStringLiteral("[KeyBoard]\nWidth=400\nHeight=200\n[Keys]\nCount=3\n");
  for (int i = 0; i < 3; ++i) {
    text +=
        QStringLiteral(
            "[Key%1]\nCaption=W\nX=%2\nY=0\nWidth=100\nHeight=100\nColor=%3\nColorDown=%4\nTextColor=%5\n")
            .arg(i)
            .arg(i * 110)
            .arg(keys[i].key)
            .arg(keys[i].keyDown)
            .arg(keys[i].text);
  }
  writeFileBytes(path(), text.toUtf8());
  // Shown at 800 x 300 the layout is scaled by 2 across and 1.5 down, so the keys are 200 x 150
  // and start at 0, 220 and 440.
  KeyboardWindow w(path());
  const QImage up = testpictures::Grab(&w.keyboard);
  ASSERT_EQ(up.size(), QSize(800, 300));
  // Counts exact matches only. Smoothed edges of the letters have mixed colours and are left out,
  // so the expected minimum is kept low.
  auto textPixels = [](const QImage& picture, QRect rect, const QColor& colour) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) count += picture.pixelColor(x, y) == colour;
    return count;
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int left = i * 220;  // 110 * 800 / 400
    // Both points lie near the key's border, clear of the caption in the middle.
    EXPECT_EQ(testpictures::at(up, left + 6, 75), keys[i].shownKey);
    EXPECT_EQ(testpictures::at(up, left + 193, 140), keys[i].shownKey);
    // The gap runs from 200 to 219 after the key's left edge, and 160 is below its last row, 149.
    EXPECT_NE(testpictures::at(up, left + 210, 75), keys[i].shownKey) << "the key ends at the scaled width";
    EXPECT_NE(testpictures::at(up, left + 100, 160), keys[i].shownKey) << "and at the scaled height";
    EXPECT_GT(textPixels(up, QRect(left, 0, 200, 150), keys[i].shownText), 20) << "the caption in its colour";
    for (const auto& other : keys) {
      if (&other != &keys[i]) EXPECT_EQ(textPixels(up, QRect(left, 0, 200, 150), other.shownText), 0);
    }
  }
  // The button stays down while the picture is taken, as the pressed colour is shown only until
  // the release. The point is the centre of the second key.
  QTest::mousePress(&w.keyboard, Qt::LeftButton, {}, QPoint(220 + 100, 75));
  const QImage down = testpictures::Grab(&w.keyboard);
  QTest::mouseRelease(&w.keyboard, Qt::LeftButton, {}, QPoint(220 + 100, 75));
  const QImage released = testpictures::Grab(&w.keyboard);
  EXPECT_EQ(testpictures::at(down, 226, 75), keys[1].shownDown);
  EXPECT_EQ(testpictures::at(down, 6, 75), keys[0].shownKey);
  EXPECT_EQ(testpictures::at(released, 226, 75), keys[1].shownKey);
}

TEST_F(TTouchKeyboardTest, TheCaptionsShownFollowShiftCapsLockAndAltGr) {
  KeyboardWindow w(path());
  const QRect e = w.keyboard.KeyRect(QStringLiteral("e"));
  // The middle of the key, where its caption is drawn.
  auto captionPicture = [&] { return testpictures::Grab(&w.keyboard).copy(e.adjusted(8, 8, -8, -8)); };
  const QImage plain = captionPicture();
  w.Click(QStringLiteral("Shift"));
  const QImage shifted = captionPicture();
  w.Click(QStringLiteral("Shift"));
  EXPECT_EQ(captionPicture(), plain);
  w.Click(QStringLiteral("Caps Lock"));
  EXPECT_EQ(captionPicture(), shifted);
  // Caps Lock stays on until clicked again, so it is switched off before Alt Gr is tried alone.
  w.Click(QStringLiteral("Caps Lock"));
  w.Click(QStringLiteral("Alt Gr"));
  const QImage altGr = captionPicture();
  EXPECT_NE(plain, shifted);
  EXPECT_NE(altGr, plain);
  EXPECT_NE(altGr, shifted);
}

}  // namespace
