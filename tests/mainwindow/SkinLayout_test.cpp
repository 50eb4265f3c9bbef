/*
 * Checks the skin layout read from ini text and its scaling from the design size to the screen.
 * Tests parse a short text in memory, so keys it leaves out take their defaults, then compare
 * design values or pass them through a ScreenScale. The later tests give unreadable or far too
 * large values and look in the shared memory log, cleared beforehand, for the key reported and the
 * value used instead.
 */
#include "mainwindow/skin/SkinLayout.h"

#include <gtest/gtest.h>

#include "mainwindow/skin/ScreenScale.h"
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

// The sides scale apart: 1920 / 1024 = 1.875 and 1080 / 768 = 1.40625. The library's top 282 gives
// 396.56 and is cut to 396, its width 295 gives 553.125 and becomes 553.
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

// Negative values tell truncation from rounding down: -20 * 1.875 = -37.5 must give -37, not -38.
// The icon bar's top 150 gives 210.94 and is cut to 210.
TEST(SkinLayoutScaling, BarValuesTruncateTowardZero) {
  const SkinLayout layout = readLayout("[Icon Bar]\nPlacement=None\n");
  const ScreenScale s = ScreenScale::For(kFullHd, 1024, 768);
  // The text names the icon bar alone, so the exit bar keeps its default.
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

// Window mode and full screen have ranges of their own: 135 still gives 0 on full screen, while
// 140 already reaches 20 in a window.
TEST(SkinLayoutScaling, QueueOffsetIsHeldBetweenZeroAndTwenty) {
  const OffsetCase cases[] = {{135, false, 0}, {200, false, 20}, {60, true, 0}, {140, true, 20}};
  for (const OffsetCase& c : cases) EXPECT_EQ(QueueInfoOffset(c.height, c.windowed), c.expected) << c.height;
}

// Text that matches no code exactly, the empty text included, gives Keep rather than one of the
// five placements.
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

// DesignRect lists top, left, bottom, right. A queue 104 high asked for at 700 would end at 804,
// so its top moves up to 768 - 104 = 664; 262 wide at 900, its left moves to 1024 - 262 = 762. A
// negative start goes to the far edge too: -5 and -1 end at 762 and 664, not 0.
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

// The panel of 800 x 676 is centred: (1920 - 800) / 2 = 560 and (1080 - 676) / 2 = 202. On 800 x
// 600, lower than those 676, the whole area is taken.
TEST(SkinLayoutScaling, NewsPanelCentredOrCovering) {
  EXPECT_EQ(NewsPanelGeometry(QRect(0, 0, 1920, 1080), 60, 40), QRect(560, 202, 800, 676));
  EXPECT_EQ(NewsPanelGeometry(QRect(0, 0, 800, 600), 60, 40), QRect(0, 0, 800, 600));
}

// 1280 x 800 itself is still small; one more pixel of width is enough for large.
TEST(SkinLayoutScaling, DockSizeSwitchesAboveTwelveEightyByEightHundred) {
  EXPECT_EQ(DockSize(QSize(1280, 800)), QStringLiteral("small"));
  EXPECT_EQ(DockSize(QSize(1281, 800)), QStringLiteral("large"));
}

struct BadCase {
  const char* text;
  const char* logged;
};

// The same four defaults are checked in each case, so a bad value may not disturb its neighbours.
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
  // A last line without a newline is still read: 28 counts, not the default 282.
  EXPECT_EQ(readLayout("[Library Panel]\nTop=28").libraryPanel.top(), 28);
}

}  // namespace

namespace {

// How many log lines name text.
int loggedLines(const QString& text) {
  int lines = 0;
  for (const QString& line : Log::memory().toText().split(QLatin1Char('\n')))
    if (line.contains(text)) ++lines;
  return lines;
}

struct DesignCase {
  const char* text;
  QSize expected;
  int clampLines;  // one for each side held
};

// Each side is held alone, 320 to 16384 wide and 200 to 16384 high: 319 x 768 becomes 320 x 768
// with one line logged. The bounds themselves pass unlogged.
TEST(SkinLayoutBadInput, TheDesignSizeIsHeldToWhatAScreenShows) {
  const DesignCase cases[] = {
      {"[General]\nSkinWidth=1\nSkinHeight=1\n", QSize(320, 200), 2},
      {"[General]\nSkinWidth=319\nSkinHeight=199\n", QSize(320, 200), 2},
      {"[General]\nSkinWidth=320\nSkinHeight=200\n", QSize(320, 200), 0},
      {"[General]\nSkinWidth=1920\nSkinHeight=1080\n", QSize(1920, 1080), 0},
      {"[General]\nSkinWidth=16384\nSkinHeight=16384\n", QSize(16384, 16384), 0},
      {"[General]\nSkinWidth=16385\nSkinHeight=2000000000\n", QSize(16384, 16384), 2},
      {"[General]\nSkinWidth=319\nSkinHeight=768\n", QSize(320, 768), 1},
  };
  for (const DesignCase& c : cases) {
    SCOPED_TRACE(c.text);
    Log::memory().clear();
    const SkinLayout layout = readLayout(c.text);
    EXPECT_EQ(QSize(layout.skinWidth, layout.skinHeight), c.expected);
    EXPECT_EQ(loggedLines(QStringLiteral("is beyond what a screen shows")), c.clampLines)
        << Log::memory().toText().toStdString();
  }
  Log::memory().clear();
  readLayout("[General]\nSkinWidth=1\n");
  EXPECT_EQ(loggedLines(QStringLiteral("[General] SkinWidth 1 is beyond what a screen shows, 320 used")), 1);
}

struct PanelCase {
  const char* text;  // keys of [Library Panel] on the default 1024 x 768 design
  QRect expected;
  const char* logged;  // the one clamp line, null when none
};

// Four design sizes is four screens once scaled: panels reach no further.
TEST(SkinLayoutBadInput, PanelsReachNoFurtherThanFourScreens) {
  // The reach is 4 * 1024 = 4096 across and 4 * 768 = 3072 down. Left and Top may lie that far on
  // either side of zero; Width and Height start at 0, so -1 becomes 0. The largest int must be
  // held too, without overflowing on the way.
  const PanelCase cases[] = {
      {"Left=69\nTop=282\n", QRect(69, 282, 295, 453), nullptr},
      {"Left=4096\nTop=3072\n", QRect(4096, 3072, 295, 453), nullptr},
      {"Left=-4096\nTop=-3072\n", QRect(-4096, -3072, 295, 453), nullptr},
      {"Width=4096\nHeight=3072\n", QRect(69, 282, 4096, 3072), nullptr},
      {"Left=4097\n", QRect(4096, 282, 295, 453),
       "[Library Panel] Left 4097 is beyond what a screen shows, 4096"},
      {"Top=-3073\n", QRect(69, -3072, 295, 453),
       "[Library Panel] Top -3073 is beyond what a screen shows, -3072"},
      {"Width=4097\n", QRect(69, 282, 4096, 453),
       "[Library Panel] Width 4097 is beyond what a screen shows, 4096"},
      {"Height=2147483647\n", QRect(69, 282, 295, 3072),
       "[Library Panel] Height 2147483647 is beyond what a screen shows, 3072"},
      {"Width=-1\n", QRect(69, 282, 0, 453), "[Library Panel] Width -1 is beyond what a screen shows, 0"},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.text);
    Log::memory().clear();
    // The joined text is a temporary that lives until the call returns, long enough for the
    // pointer readLayout takes.
    const SkinLayout layout = readLayout(QByteArray("[Library Panel]\n") + c.text);
    EXPECT_EQ(layout.libraryPanel, c.expected);
    EXPECT_EQ(loggedLines(QStringLiteral("is beyond what a screen shows")), c.logged ? 1 : 0)
        << Log::memory().toText().toStdString();
    if (c.logged) {
      EXPECT_EQ(loggedLines(QString::fromLatin1(c.logged)), 1);
    }
  }
}

// The reach follows the design size once that is held: a 1 x 1 design is
// read as 320 x 200, and its panels as reaching 1280 x 800.
TEST(SkinLayoutBadInput, ATinyDesignHoldsItsPanelsAndBarsToItsHeldSize) {
  Log::memory().clear();
  const SkinLayout layout = readLayout(
      "[General]\nSkinWidth=1\nSkinHeight=1\n[Radio Panel]\nWidth=5000\nHeight=5000\n"
      "[Icon Bar]\nPlacement=None\nLeft=-99999\nTop=99999\n[Exit Icon Bar]\nPosition=2000\n");
  EXPECT_EQ(layout.radioPanel, QRect(3, 297, 1280, 800));
  EXPECT_EQ(layout.iconBar.left, -1280);
  EXPECT_EQ(layout.iconBar.top, 800);
  EXPECT_EQ(layout.exitBar.position, 1280);
  // One line for each value held: both skin sides, the radio panel's width and height, the icon
  // bar's left and top, and the exit bar's position.
  EXPECT_EQ(loggedLines(QStringLiteral("is beyond what a screen shows")), 7);
  const ScreenScale scale = ScreenScale::For(kFullHd, layout.skinWidth, layout.skinHeight);
  // 1280 * 1920 / 320 = 7680 and 800 * 1080 / 200 = 4320, so the held panel is still four screens
  // each way after scaling.
  EXPECT_EQ(scale.ScaleBounds(layout.radioPanel).size(), QSize(4 * 1920, 4 * 1080));
}

}  // namespace
