#include "mainwindow/SkinLayout.h"

#include <gtest/gtest.h>

#include "mainwindow/ScreenScale.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"

namespace {

SkinLayout readLayout(const char* text) {
  IniDocument ini;
  ini.read(QByteArray(text));
  return SkinLayout::Read(ini);
}

QRect scaled(const ScreenScale& s, const QRect& bounds) { return s.Scale(DesignFromBounds(bounds)); }

const QSize kFullHd(1920, 1080);

TEST(SkinLayoutScaling, DefaultsOnTheDesignSizeKeepTheirTableValues) {
  const SkinLayout layout = readLayout("");
  const ScreenScale one = ScreenScale::For(QSize(1024, 768), layout.skinWidth, layout.skinHeight);
  const QRect panels[] = {layout.spectrum,   layout.largeCover,   layout.smallCover,
                          layout.radioPanel, layout.videoPanel,   layout.songPositionSlider,
                          layout.songsPanel, layout.libraryPanel, layout.queuePanel};
  for (const QRect& panel : panels) EXPECT_EQ(scaled(one, panel), panel);
  EXPECT_EQ(layout.libraryPanel, QRect(69, 282, 295, 453));
}

struct FullHdCase {
  const char* item;
  QRect SkinLayout::*field;
  QRect expected;
};

TEST(SkinLayoutScaling, DefaultsOnFullHd) {
  const FullHdCase cases[] = {
      {"library", &SkinLayout::libraryPanel, QRect(129, 396, 553, 637)},
      {"queue", &SkinLayout::queuePanel, QRect(714, 396, 491, 146)},
      {"spectrum", &SkinLayout::spectrum, QRect(236, 203, 1447, 130)},
      {"large cover", &SkinLayout::largeCover, QRect(735, 649, 450, 337)},
  };
  const SkinLayout layout = readLayout("");
  const ScreenScale s = ScreenScale::For(kFullHd, layout.skinWidth, layout.skinHeight);
  for (const FullHdCase& c : cases) EXPECT_EQ(s.ScaleBounds(layout.*c.field), c.expected) << c.item;
  EXPECT_EQ(QueueInfoOffset(s.ScaleY(104), false), 5);
}

TEST(SkinLayoutScaling, BarValuesTruncateTowardZero) {
  const SkinLayout layout = readLayout("[Icon Bar]\nPlacement=None\n");
  const ScreenScale s = ScreenScale::For(kFullHd, 1024, 768);
  EXPECT_EQ(layout.exitBar.placement, BarPlacement::Top);
  EXPECT_EQ(s.ScaleX(layout.exitBar.position), -37);
  EXPECT_EQ(layout.iconBar.placement, BarPlacement::None);
  EXPECT_EQ(s.ScaleX(layout.iconBar.left), 281);
  EXPECT_EQ(s.ScaleY(layout.iconBar.top), 210);
}

TEST(SkinLayoutScaling, WindowedQueueOffset) {
  const ScreenScale s = ScreenScale::For(QSize(1728, 972), 1024, 768);
  EXPECT_EQ(s.ScaleY(104), 131);
  EXPECT_EQ(QueueInfoOffset(131, true), 15);
}

struct OffsetCase {
  int height;
  bool windowed;
  int expected;
};

TEST(SkinLayoutScaling, QueueOffsetIsHeldBetweenZeroAndTwenty) {
  const OffsetCase cases[] = {{135, false, 0}, {200, false, 20}, {60, true, 0}, {140, true, 20}};
  for (const OffsetCase& c : cases) EXPECT_EQ(QueueInfoOffset(c.height, c.windowed), c.expected) << c.height;
}

TEST(SkinLayoutScaling, PlacementCodesAreCaseSensitive) {
  const std::pair<const char*, BarPlacement> cases[] = {
      {"Top", BarPlacement::Top},       {"Left", BarPlacement::Left}, {"Right", BarPlacement::Right},
      {"Bottom", BarPlacement::Bottom}, {"None", BarPlacement::None}, {"top", BarPlacement::Keep},
      {"", BarPlacement::Keep}};
  for (const auto& [text, code] : cases)
    EXPECT_EQ(PlacementFromText(QString::fromLatin1(text)), code) << text;
}

struct ClampCase {
  const char* text;
  DesignRect expected;
};

TEST(SkinLayoutScaling, TheQueueStaysInsideTheDesign) {
  const ClampCase cases[] = {
      {"[Scrolling Queue Panel]\nTop=700\nHeight=104\n", DesignRect{664, 381, 768, 643}},
      {"[Scrolling Queue Panel]\nLeft=900\nWidth=262\n", DesignRect{282, 762, 386, 1024}},
      {"[Scrolling Queue Panel]\nLeft=-5\nTop=-1\n", DesignRect{664, 762, 768, 1024}},
  };
  for (const ClampCase& c : cases) {
    const DesignRect r = readLayout(c.text).QueueDesign();
    EXPECT_EQ(r.top, c.expected.top) << c.text;
    EXPECT_EQ(r.left, c.expected.left) << c.text;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.text;
    EXPECT_EQ(r.right, c.expected.right) << c.text;
  }
}

TEST(SkinLayoutScaling, NewsPanelCentredOrCovering) {
  EXPECT_EQ(NewsPanelGeometry(QRect(0, 0, 1920, 1080), 60, 40), QRect(560, 202, 800, 676));
  EXPECT_EQ(NewsPanelGeometry(QRect(0, 0, 800, 600), 60, 40), QRect(0, 0, 800, 600));
}

TEST(SkinLayoutScaling, DockSizeSwitchesAboveTwelveEightyByEightHundred) {
  EXPECT_EQ(DockSize(QSize(1280, 800)), QStringLiteral("small"));
  EXPECT_EQ(DockSize(QSize(1281, 800)), QStringLiteral("large"));
}

struct BadCase {
  const char* text;
  const char* logged;
};

TEST(SkinLayoutBadInput, UnreadableValuesKeepTheirDefaultsAndAreLogged) {
  const BadCase cases[] = {
      {"[General]\nSkinWidth=0\n", "SkinWidth"},
      {"[Library Panel]\nTop=abc\n", "[Library Panel] Top"},
      {"[Covers]\nBorder color=nocolour\n", "[Covers] Border color"},
      {"[Small Cover Panel]\nNow playing font=junk\n", "[Small Cover Panel] Now playing font"},
      {"[Library Panel]\nTop=28", nullptr},
      {"", nullptr},
  };
  for (const BadCase& c : cases) {
    Log::memory().clear();
    const SkinLayout layout = readLayout(c.text);
    EXPECT_EQ(layout.skinWidth, 1024) << c.text;
    EXPECT_EQ(layout.libraryPanel.width(), 295) << c.text;
    EXPECT_EQ(layout.coverBorderColor, 0) << c.text;
    EXPECT_EQ(layout.nowPlayingFont.Name, QStringLiteral("Tahoma")) << c.text;
    if (c.logged) {
      EXPECT_TRUE(Log::memory().toText().contains(QString::fromLatin1(c.logged))) << c.text;
    }
  }
  EXPECT_EQ(readLayout("[Library Panel]\nTop=abc\n").libraryPanel.top(), 282);
  EXPECT_EQ(readLayout("[Library Panel]\nTop=28").libraryPanel.top(), 28);
}

}  // namespace
