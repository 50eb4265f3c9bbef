// The touch keyboard's captions: one font size for every key, the two-row Enter included, and
// every caption and key inside its key and the keyboard, at the sizes the windows give it.

#include <gtest/gtest.h>

#include <QTest>
#include <ostream>

#include "controls/TTouchKeyboard.h"
#include "controls/TextContrast.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetPictures.h"

namespace {

struct KeyboardCase {
  const char* name;
  QSize size;
  bool password;
};

void PrintTo(const KeyboardCase& c, std::ostream* os) { *os << c.name; }

// The box around a key's caption: the pixels that stand out from the key's face.
QRect inkOf(const QImage& picture, const QRect& key, const QColor& face) {
  QRect ink;
  for (int y = key.top(); y <= key.bottom(); ++y) {
    for (int x = key.left(); x <= key.right(); ++x) {
      const QColor pixel = picture.pixelColor(x, y);
      if (TextContrast::Ratio(pixel, face) >= 1.5) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

class TouchKeyboardTextTest : public ::testing::TestWithParam<KeyboardCase> {
 protected:
  TouchKeyboardTextTest() {
    // Black behind the keys, as the key faces: the rounded corners show no other colour.
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    window.setAutoFillBackground(true);
    window.resize(GetParam().size);
    keyboard.setGeometry(QRect(QPoint(0, 0), GetParam().size));
    if (GetParam().password) {
      keyboard.UsePasswordLayout();
    } else {
      keyboard.LoadLayoutFile(data.file(QStringLiteral("keyboard.ini")));
    }
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  const TouchKey& key(const QString& caption) const {
    for (const TouchKey& k : keyboard.Layout().Keys())
      if (k.Caption == caption) return k;
    ADD_FAILURE() << "no key " << caption.toStdString();
    return keyboard.Layout().Keys().front();
  }
  QRect ink(const QImage& picture, const QString& caption) const {
    const TouchKey& k = key(caption);
    return inkOf(picture, keyboard.KeyRect(caption), ColorToQColor(k.Color));
  }

  ScopedDataDir data;
  QWidget window;
  TTouchKeyboard keyboard{&window};
};

TEST_P(TouchKeyboardTextTest, EveryKeyAndCaptionStaysInsideWithRoomAtTheEdges) {
  const QImage picture = testpictures::Grab(&keyboard);
  const int margin = keyboard.CaptionMargin();
  for (const TouchKey& k : keyboard.Layout().Keys()) {
    SCOPED_TRACE(k.Caption.toStdString());
    const QRect rect = keyboard.Layout().ScaledRect(k, keyboard.size());
    EXPECT_TRUE(keyboard.rect().contains(rect))
        << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
    if (k.Caption.isEmpty() || rect.isEmpty()) continue;
    const QRect caption = inkOf(picture, rect, ColorToQColor(k.Color));
    ASSERT_FALSE(caption.isEmpty());
    // Anti-aliasing may reach a pixel past the advance.
    EXPECT_GE(caption.left() - rect.left(), margin - 1);
    EXPECT_GE(rect.right() - caption.right(), margin - 1);
    EXPECT_GE(caption.top() - rect.top(), 1);
    EXPECT_GE(rect.bottom() - caption.bottom(), 1);
  }
}

TEST_P(TouchKeyboardTextTest, EnterAndTabAreWrittenInTheLettersSize) {
  // With Shift the letters show as capitals, whose height "Enter" and "Tab" share.
  const QRect shift = keyboard.KeyRect(QStringLiteral("Shift"));
  QTest::mouseClick(&keyboard, Qt::LeftButton, {}, shift.center());
  ASSERT_TRUE(keyboard.IsShiftOn());
  const QImage picture = testpictures::Grab(&keyboard);
  for (const auto& [word, letter] : {std::pair{"Enter", "e"}, std::pair{"Tab", "t"}}) {
    SCOPED_TRACE(word);
    const QRect wordInk = ink(picture, QString::fromLatin1(word));
    const QRect letterInk = ink(picture, QString::fromLatin1(letter));
    ASSERT_FALSE(wordInk.isEmpty());
    ASSERT_FALSE(letterInk.isEmpty());
    EXPECT_NEAR(wordInk.height(), letterInk.height(), 1);
  }
  // The font the keys are drawn in fits a one-row key.
  const int rowHeight = keyboard.KeyRect(QStringLiteral("e")).height();
  EXPECT_LE(keyboard.KeyFont().pixelSize(), rowHeight / 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TouchKeyboardTextTest,
                         ::testing::Values(KeyboardCase{"Designed", QSize(800, 300), false},
                                           KeyboardCase{"SearchWindowWide", QSize(1024, 250), false},
                                           KeyboardCase{"FullHdWide", QSize(1920, 250), false},
                                           KeyboardCase{"Narrow", QSize(480, 300), false},
                                           KeyboardCase{"PasswordDesigned", QSize(800, 300), true},
                                           KeyboardCase{"PasswordWide", QSize(1280, 260), true}),
                         [](const ::testing::TestParamInfo<KeyboardCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
