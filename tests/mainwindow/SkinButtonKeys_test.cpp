#include "mainwindow/skin/SkinButtonKeys.h"

#include <gtest/gtest.h>

#include <QPoint>

#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"

namespace {

QList<SkinButtonKeys> read(const QString& buttons) {
  IniDocument layout;
  layout.parse(QStringLiteral("[Buttons]\r\n") + buttons);
  return SkinButtonKeys::Read(layout);
}

TEST(SkinButtonKeys, MissingKeysTakeTheirDefaultsAndPictureNamesUseSlashes) {
  const QList<SkinButtonKeys> buttons = read(QStringLiteral(
      "ButtonCount=2\r\nButton1Function=NextSong\r\n"
      "Button2Image=Buttons\\Play.png\r\nButton2Top=7\r\nButton2Left=9\r\nButton2FontSize=14\r\n"
      "Button2Caption=Next\r\nButton2Hint=Skip\r\n"));
  ASSERT_EQ(buttons.size(), 2);
  const SkinButtonKeys& first = buttons[0];
  EXPECT_EQ(first.function, QStringLiteral("NextSong"));
  EXPECT_EQ(first.top, 0);
  EXPECT_EQ(first.left, 0);
  for (const QString& picture : {first.image, first.imageOver, first.imagePressed, first.imageDisabled}) {
    EXPECT_EQ(picture, QStringLiteral("Icons/64x64/Help.png"));
  }
  EXPECT_EQ(first.fontSize, 10);
  EXPECT_TRUE(first.caption.isEmpty());
  EXPECT_TRUE(first.hint.isEmpty());
  const SkinButtonKeys& second = buttons[1];
  EXPECT_EQ(second.image, QStringLiteral("Buttons/Play.png"));
  EXPECT_EQ(second.imageOver, QStringLiteral("Icons/64x64/Help.png"));
  EXPECT_EQ(QList<int>({second.top, second.left, second.fontSize}), QList<int>({7, 9, 14}));
  EXPECT_EQ(second.caption, QStringLiteral("Next"));
  EXPECT_EQ(second.hint, QStringLiteral("Skip"));
}

// The count and the caption size come from an untrusted skin.
TEST(SkinButtonKeys, CountAndFontSizeAreBoundedWithOneLogLineEach) {
  struct Case {
    const char* keys;
    int buttons;
    int fontSize;  // of the first button, when there is one
    const char* logLine;
  };
  const Case cases[] = {
      {"ButtonCount=5000\r\n", 100, 10, "ButtonCount 5000 is more than 100, reading 100"},
      {"ButtonCount=2000000000\r\n", 100, 10, "ButtonCount 2000000000 is more than 100"},
      {"ButtonCount=-3\r\n", 0, 0, nullptr},
      {"ButtonCount=many\r\n", 0, 0, nullptr},
      {"ButtonCount=1\r\nButton1FontSize=100000\r\n", 1, 10, "Button1FontSize 100000 outside 1..200"},
      {"ButtonCount=1\r\nButton1FontSize=0\r\n", 1, 10, "Button1FontSize 0 outside 1..200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Log::memory().clear();
    const QList<SkinButtonKeys> buttons = read(QString::fromLatin1(c.keys));
    EXPECT_EQ(buttons.size(), c.buttons);
    if (!buttons.isEmpty()) {
      EXPECT_EQ(buttons[0].fontSize, c.fontSize);
    }
    const QString log = Log::memory().toText();
    if (c.logLine) {
      EXPECT_EQ(log.count(QString::fromLatin1(c.logLine)), 1) << log.toStdString();
    } else {
      EXPECT_FALSE(log.contains(QStringLiteral("[Buttons]"))) << log.toStdString();
    }
  }
}

struct PositionCase {
  const char* keys;  // of Button1 on a 320 x 200 design
  QPoint expected;   // left, top
  const char* logLine;
};

// Buttons reach no further than four design sizes, as the panels do.
TEST(SkinLayoutBadInput, SkinButtonPositionsReachNoFurtherThanFourScreens) {
  const PositionCase cases[] = {
      {"Button1Left=1280\r\nButton1Top=-800\r\n", QPoint(1280, -800), nullptr},
      {"Button1Left=1281\r\n", QPoint(1280, 0),
       "[Buttons] Button1Left 1281 is beyond what a screen shows, 1280"},
      {"Button1Top=-2147483648\r\n", QPoint(0, -800),
       "[Buttons] Button1Top -2147483648 is beyond what a screen shows, -800"},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Log::memory().clear();
    IniDocument layout;
    layout.parse(QStringLiteral("[Buttons]\r\nButtonCount=1\r\n") + QString::fromLatin1(c.keys));
    const QList<SkinButtonKeys> buttons = SkinButtonKeys::Read(layout, QSize(320, 200));
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(QPoint(buttons[0].left, buttons[0].top), c.expected);
    const QString log = Log::memory().toText();
    EXPECT_EQ(log.count(QStringLiteral("is beyond what a screen shows")), c.logLine ? 1 : 0)
        << log.toStdString();
    if (c.logLine) {
      EXPECT_TRUE(log.contains(QString::fromLatin1(c.logLine))) << log.toStdString();
    }
  }
}

}  // namespace
