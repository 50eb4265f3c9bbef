/*
 * Checks an icon bar along a window edge: its size and place, which icon lies under the pointer,
 * what presses run and log, the mirrored strip, and how much is recomposed for a repaint.
 * BarFixture sets icons, dock, position, placement and background, then runs one tick by hand so
 * that hover input counts. From there a MouseMove picks the magnified icon, a press reports its
 * index in the icon list to IconClicked, and PaintTimerFired clears the magnification when the
 * pointer has gone or a touch has run out.
 */
#include "controls/TQuivIconBarControl.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>

#include "controls/IconReflection.h"
#include "platform/log/Log.h"
#include "tests/support/WidgetPictures.h"
#include "tests/support/ControlSeams.h"

namespace {

using testpictures::Grab;
using testpictures::Solid;

// A docked bar is kR + kL = 90 px across, and its slots repeat every kStep = kS + 5 px. The
// expected rectangles and sample points below follow from these, so they change together.
constexpr int kS = 48, kL = 64, kR = 26, kStep = 53;
const QSize kParent(1000, 700);
const QColor kBackground(0, 0, 160);
const QColor kDockColour(90, 90, 90);

// Neighbouring entries differ by 20 in red and green, far beyond the tolerance of Near. The index
// must stay at 10 or below, as 40 + 20 * 11 = 260 leaves the colour range.
QColor IconColour(int i) { return QColor(40 + 20 * i, 250 - 20 * i, 10 * i); }

// End pieces of different sizes per edge, so a start offset taken from the
// wrong piece (or from half an icon) shows.
std::unique_ptr<QuivDock> MakeDock(bool withTopRight = true) {
  auto dock = std::make_unique<QuivDock>();
  dock->DockTopLeft = Solid(48, 20, kDockColour);
  dock->DockTopCenter = Solid(10, 20, kDockColour);
  // A null image stands for an absent end piece; a top bar is then left where it was.
  dock->DockTopRight = withTopRight ? Solid(48, 20, kDockColour) : QImage();
  dock->DockBottomLeft = Solid(60, 20, kDockColour);
  dock->DockBottomCenter = Solid(10, 20, kDockColour);
  dock->DockBottomRight = Solid(36, 20, kDockColour);
  dock->DockLeftTop = Solid(20, 40, kDockColour);
  dock->DockLeftCenter = Solid(20, 10, kDockColour);
  dock->DockLeftBottom = Solid(20, 40, kDockColour);
  dock->DockRightTop = Solid(20, 70, kDockColour);
  dock->DockRightCenter = Solid(20, 10, kDockColour);
  dock->DockRightBottom = Solid(20, 30, kDockColour);
  return dock;
}

// A bar on a window-sized parent, with entries whose Visible flags are given
// and commands that count their runs.
struct BarFixture : IconBarClicks {
  // Hidden entries keep their index in the list. The pointer is set to the bar's centre after the
  // placement, since it needs the final geometry, and there it keeps a tick from finding the
  // pointer gone.
  explicit BarFixture(std::vector<bool> visible, TPlacement placement = TPlacement::pTop, int position = 0) {
    parent.resize(kParent);
    bar = new TQuivIconBarControl(&parent);
    bar->TickByHand();
    std::vector<QuivIcon> icons;
    for (int i = 0; i < int(visible.size()); ++i) {
      QuivIcon icon;
      icon.Image = Solid(64, 64, IconColour(i));
      icon.Caption = QStringLiteral("Command %1").arg(i);
      icon.Visible = visible[i];
      icons.push_back(icon);
    }
    runs.clear();
    bar->SetQuivIconList(std::move(icons));
    bar->SetClicks(this);
    bar->SetDock(MakeDock());
    bar->SetPosition(position);
    bar->SetPlacement(placement);
    bar->SetBackgroundImage(Solid(kParent.width(), kParent.height(), kBackground));
    bar->SetPointerSource(&pointerAt);
    pointer = bar->geometry().center();
    bar->PaintTimerFired();  // past the first tick, hover input is accepted
  }

  // The entry is the index in the icon list, hidden ones counted, and not the visible slot.
  void IconClicked(TQuivIconBarControl* sender, int entry) override {
    EXPECT_EQ(sender, bar);
    runs.push_back(entry);
  }

  QWidget parent;
  TQuivIconBarControl* bar = nullptr;
  std::vector<int> runs;
  QPoint pointer;
  PointerAt pointerAt{pointer};
};

// --- Size and place --------------------------------------------------------

struct SizeCase {
  const char* name;
  TPlacement placement;
  int visible;
  int position;
  bool dropCorner;
  QRect expected;
};

class CalcBarSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CalcBarSizeTest, SizesAndPlacesTheBar) {
  const SizeCase& c = GetParam();
  QWidget parent;
  parent.resize(kParent);
  TQuivIconBarControl bar(&parent);
  // A known starting rectangle shows what the layout leaves alone: with pNone the bar keeps x and
  // y, and with no top right piece it keeps its size as well.
  bar.setGeometry(7, 9, 50, 50);
  std::vector<QuivIcon> icons(12);
  for (int i = 0; i < 12; ++i) icons[i].Visible = i < c.visible;
  bar.SetQuivIconList(std::move(icons));
  auto dock = MakeDock(!c.dropCorner);
  dock->DockBottomLeft = Solid(48, 20, kDockColour);
  dock->DockBottomRight = Solid(48, 20, kDockColour);
  bar.SetDock(std::move(dock));
  bar.SetPlacement(c.placement);
  bar.SetPosition(c.position);
  EXPECT_EQ(bar.geometry(), c.expected);
  if (!c.dropCorner) {
    EXPECT_EQ(bar.ReflectionSize(), kR);
  }
}

// Length is 53 per visible icon plus 48: ten give 578, three give 207, none 48. Position 0
// centres, (1000 - 578) / 2 = 211; a positive one counts from the start, a negative one from the
// far end, 1000 - 578 - 20 = 402. Bottom and right bars lie at 700 - 90 = 610 and 1000 - 90 = 910.
INSTANTIATE_TEST_SUITE_P(
    Bars, CalcBarSizeTest,
    ::testing::Values(SizeCase{"TopCentred", TPlacement::pTop, 10, 0, false, QRect(211, 0, 578, 90)},
                      SizeCase{"TopFromRightEnd", TPlacement::pTop, 10, -20, false, QRect(402, 0, 578, 90)},
                      SizeCase{"TopFromLeftEnd", TPlacement::pTop, 10, 30, false, QRect(30, 0, 578, 90)},
                      SizeCase{"BottomCentred", TPlacement::pBottom, 10, 0, false, QRect(211, 610, 578, 90)},
                      SizeCase{"LeftCentred", TPlacement::pLeft, 3, 0, false, QRect(0, 246, 90, 207)},
                      SizeCase{"RightFromBottom", TPlacement::pRight, 3, -10, false,
                               QRect(910, 483, 90, 207)},
                      SizeCase{"TopEmpty", TPlacement::pTop, 0, 0, false, QRect(476, 0, 48, 90)},
                      SizeCase{"LeftEmpty", TPlacement::pLeft, 0, 0, false, QRect(0, 326, 90, 48)},
                      SizeCase{"FreeKeepsItsPlace", TPlacement::pNone, 2, 0, false, QRect(7, 9, 154, 90)},
                      SizeCase{"NoCornerPiece", TPlacement::pTop, 10, 0, true, QRect(7, 9, 50, 50)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IconBarCaption, FontGrowsAboveThirtyTwoPixelIcons) {
  TQuivIconBarControl bar;
  for (const auto& [size, pixels] : {std::pair{32, 10}, std::pair{33, 12}}) {
    bar.SetIconSize(size);
    const QFont font = bar.CaptionFont();
    EXPECT_EQ(font.pixelSize(), pixels) << size;
    EXPECT_TRUE(font.bold());
  }
}

// --- Hover and press -------------------------------------------------------

// The centre of the small icon in visible slot i, from where the strip draws it.
struct HoverCase {
  const char* name;
  TPlacement placement;
  int start;        // offset of the first icon along the strip
  int stripAcross;  // the strip's offset across the bar
  QPoint outside;   // a point on the bar but off the strip, in (x, y)
};

class IconBarHoverTest : public ::testing::TestWithParam<HoverCase> {};

TEST_P(IconBarHoverTest, SlotUnderThePointerIsTheIconDrawnThere) {
  const HoverCase& c = GetParam();
  BarFixture f({true, false, true, true, true}, c.placement);
  const bool horizontal = c.placement == TPlacement::pTop || c.placement == TPlacement::pBottom;
  const int expected[] = {0, 2, 3, 4};
  for (int slot = 0; slot < 4; ++slot) {
    // Slot 1 of the top bar is hit at 24 + 53 + 24 = 101 along and 26 + 24 = 50 across. Entry 1 is
    // hidden, so that slot belongs to entry 2.
    const int along = c.start + kStep * slot + kS / 2;
    const int across = c.stripAcross + kS / 2;
    f.bar->MouseMove(horizontal ? along : across, horizontal ? across : along);
    EXPECT_EQ(f.bar->HoverIcon(), expected[slot]) << "slot " << slot;
  }
  f.bar->MouseMove(c.outside.x(), c.outside.y());
  EXPECT_EQ(f.bar->HoverIcon(), -1);
}

// The strip starts half of its first end piece in: 48 / 2 = 24, 60 / 2 = 30, 40 / 2 = 20 and 70 /
// 2 = 35. The outside points lie just off the strip: on the top bar it begins at 26 and the point
// is at 25, on the bottom bar it covers 16 to 63 and the point is at 65.
INSTANTIATE_TEST_SUITE_P(
    Placements, IconBarHoverTest,
    ::testing::Values(
        // The reflection band above a top bar's strip: y < R.
        HoverCase{"Top", TPlacement::pTop, 24, kR, QPoint(24 + 10, kR - 1)},
        HoverCase{"Bottom", TPlacement::pBottom, 30, 90 - kR - kS, QPoint(40, 90 - kR + 1)},
        HoverCase{"Left", TPlacement::pLeft, 20, kR, QPoint(kR - 1, 40)},
        HoverCase{"Right", TPlacement::pRight, 35, 90 - kR - kS, QPoint(90 - kR + 1, 50)}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds for a top bar with MakeDock's 48 px first piece: slot 0 is at (48, 50) and slot 2 at (154,
// 50).
QPoint TopSlotCentre(int slot) { return QPoint(24 + kStep * slot + kS / 2, kR + kS / 2); }

TEST(IconBarPress, MousePressRunsTheCommandOnceAndDropsTheMagnification) {
  BarFixture f({true, false, true, true});
  const QPoint p = TopSlotCentre(2);
  f.bar->MouseMove(p.x(), p.y());
  ASSERT_EQ(f.bar->HoverIcon(), 3);
  // The command runs on the press, which also clears the hover; the release adds no second run.
  // Slot 2 is entry 3 because entry 1 is hidden.
  f.bar->MouseDown(Qt::LeftButton, false, p.x(), p.y());
  EXPECT_EQ(f.runs, std::vector<int>{3});
  EXPECT_EQ(f.bar->HoverIcon(), -1);
  f.bar->MouseUp(Qt::LeftButton, false, p.x(), p.y());
  EXPECT_EQ(f.runs.size(), 1u);
}

TEST(IconBarPress, RealClickRunsTheIconUnderThePointer) {
  BarFixture f({true, true, true});
  f.parent.show();
  QTest::mouseClick(f.bar, Qt::LeftButton, {}, TopSlotCentre(1));
  EXPECT_EQ(f.runs, std::vector<int>{1});
  EXPECT_EQ(f.bar->HoverIcon(), -1);
}

TEST(IconBarPress, RealTouchRunsTheIconAndKeepsItMagnified) {
  BarFixture f({true, true, true});
  f.parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.parent));
  static QPointingDevice* touchScreen = QTest::createTouchDevice();
  const QPoint p = f.bar->mapTo(&f.parent, TopSlotCentre(2));
  QTest::touchEvent(&f.parent, touchScreen).press(0, p, &f.parent);
  QTest::touchEvent(&f.parent, touchScreen).release(0, p, &f.parent);
  EXPECT_EQ(f.runs, std::vector<int>{2});
  EXPECT_EQ(f.bar->HoverIcon(), 2);
  // The tick count is zero right after the touch; the two ticks that end the magnification are
  // counted from there.
  EXPECT_EQ(f.bar->TouchTicks(), 0);
}

TEST(IconBarPress, RightPressRunsNothing) {
  BarFixture f({true, true});
  const QPoint p = TopSlotCentre(0);
  f.bar->MouseMove(p.x(), p.y());
  f.bar->MouseDown(Qt::RightButton, false, p.x(), p.y());
  f.bar->MouseUp(Qt::RightButton, false, p.x(), p.y());
  EXPECT_TRUE(f.runs.empty());
  EXPECT_EQ(f.bar->HoverIcon(), 0);
}

TEST(IconBarPress, TouchKeepsTheMagnificationUntilTheSecondTick) {
  BarFixture f({true, true, true});
  const QPoint p = TopSlotCentre(1);
  f.bar->MouseMove(p.x(), p.y());
  f.bar->MouseDown(Qt::LeftButton, true, p.x(), p.y());
  f.bar->MouseUp(Qt::LeftButton, true, p.x(), p.y());
  EXPECT_EQ(f.runs, std::vector<int>{1});
  EXPECT_EQ(f.bar->HoverIcon(), 1);

  const QPoint other = TopSlotCentre(2);
  f.bar->MouseMove(other.x(), other.y());
  EXPECT_EQ(f.bar->HoverIcon(), 1) << "moves are ignored after a touch";
  // The fixture's pointer stays over the bar, so it is the second tick after the touch that clears
  // the icon, not the pointer's absence. Until then moves are ignored; after it a move magnifies
  // again.
  f.bar->PaintTimerFired();
  f.bar->MouseMove(other.x(), other.y());
  EXPECT_EQ(f.bar->HoverIcon(), 1) << "still ignored after the first tick";
  f.bar->PaintTimerFired();
  EXPECT_EQ(f.bar->HoverIcon(), -1);
  f.bar->MouseMove(other.x(), other.y());
  EXPECT_EQ(f.bar->HoverIcon(), 2);
  EXPECT_EQ(f.runs.size(), 1u);
}

TEST(IconBarPress, PointerOffTheBarClearsWithinOneTick) {
  BarFixture f({true, true, true});
  const QPoint p = TopSlotCentre(0);
  f.bar->MouseMove(p.x(), p.y());
  f.pointer = f.bar->geometry().topLeft() + p;
  f.bar->PaintTimerFired();
  EXPECT_EQ(f.bar->HoverIcon(), 0) << "the pointer is still over the bar";
  // QRect::right() is left + width - 1, so adding 2 gives a point past the outer edge. No move is
  // sent: the tick reads the pointer source by itself.
  f.pointer = QPoint(f.bar->geometry().right() + 2, 40);
  f.bar->PaintTimerFired();
  EXPECT_EQ(f.bar->HoverIcon(), -1);
}

TEST(IconBarPress, WithoutADockPressesOnlyLog) {
  struct Counter : IconBarClicks {
    void IconClicked(TQuivIconBarControl*, int) override { ++runs; }
    int runs = 0;
  } counter;
  // Declared after the counter whose address it is given, so it is destroyed first. With no dock
  // the press ends before any command.
  TQuivIconBarControl bar;
  bar.SetClicks(&counter);
  bar.SetQuivIconList({QuivIcon()});
  bar.PaintTimerFired();
  bar.MouseMove(30, 30);
  bar.MouseDown(Qt::LeftButton, false, 30, 30);
  EXPECT_EQ(counter.runs, 0);
}

TEST(IconBarPress, PressAndReleaseLogHowTheyEnded) {
  // The log in memory is shared, so it is emptied before the input and the returned text belongs
  // to that one call.
  const auto logged = [](const std::function<void()>& input) {
    Log::memory().clear();
    input();
    return Log::memory().toText();
  };
  BarFixture f({true});
  TQuivIconBarControl undocked;
  // The number ending the line tells the exit: 1 is the early one without a dock, 2 the end of the
  // full path. The point (1, 1) is off the strip, which starts at y = 26, so no command mixes in.
  const struct {
    TQuivIconBarControl* bar;
    bool up, touch;
    const char* kind;  // null: no dock, nothing but the early exit
    const char* exit;
  } cases[] = {
      {f.bar, false, true, "Touch", "TQuivIconBarControl: MouseDown 2"},
      {f.bar, true, false, "Mouse", "TQuivIconBarControl: MouseUp 2"},
      {&undocked, false, false, nullptr, "TQuivIconBarControl: MouseDown 1"},
      {&undocked, true, true, nullptr, "TQuivIconBarControl: MouseUp 1"},
  };
  for (const auto& c : cases) {
    const QString text = logged([&] {
      if (c.up) {
        c.bar->MouseUp(Qt::LeftButton, c.touch, 1, 1);
      } else {
        c.bar->MouseDown(Qt::LeftButton, c.touch, 1, 1);
      }
    });
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.exit))) << c.exit << "\n" << text.toStdString();
    if (c.kind) {
      EXPECT_TRUE(text.contains(QStringLiteral("TQuivIconBarControl: ") + QString::fromLatin1(c.kind)))
          << c.exit;
    } else {
      // The newline is needed, because the exit line itself begins with TQuivIconBarControl:
      // MouseDown or MouseUp and would match the shorter text.
      EXPECT_FALSE(text.contains(QStringLiteral("TQuivIconBarControl: Mouse\n"))) << c.exit;
      EXPECT_FALSE(text.contains(QStringLiteral("TQuivIconBarControl: Touch"))) << c.exit;
    }
  }
}

// --- Reflection --------------------------------------------------------------

struct ReflectionCase {
  TPlacement placement;
  bool vertical;
  bool edgeFirst;  // the bar's outer edge is at line 0 of the source
};

class IconReflectionTest : public ::testing::TestWithParam<ReflectionCase> {};

TEST_P(IconReflectionTest, MirrorsTheEdgeLinesFading) {
  const ReflectionCase& c = GetParam();
  constexpr int kLines = 8, kAlong = 3, kReflection = 4;
  const QColor colour(10, 200, 30);
  QImage source(c.vertical ? kLines : kAlong, c.vertical ? kAlong : kLines, QImage::Format_ARGB32);
  source.fill(colour);
  const QImage result = IconReflection(source, c.placement, kReflection);
  ASSERT_EQ(result.size(), source.size());
  ASSERT_EQ(result.format(), QImage::Format_ARGB32);
  for (int line = 0; line < kLines; ++line) {
    // Lines of the result counted from the mirror line next to the source's edge line.
    const int fromMirror = c.edgeFirst ? kLines - 1 - line : line;
    // With a band of 4 the alphas from the mirror line are 100, 75, 50 and 25, then 0. For a top
    // bar that puts 100 in row 7, 25 in row 4 and nothing in rows 0 to 3.
    const int expectedAlpha = fromMirror < kReflection ? 100 * (kReflection - fromMirror) / kReflection : 0;
    for (int j = 0; j < kAlong; ++j) {
      const QRgb pixel = c.vertical ? result.pixel(line, j) : result.pixel(j, line);
      EXPECT_EQ(qAlpha(pixel), expectedAlpha) << "line " << line;
      if (expectedAlpha > 0) {
        // A QColor built from a QRgb drops the alpha, so this compares the colour alone.
        EXPECT_EQ(QColor(pixel).rgb(), colour.rgb()) << "line " << line;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Placements, IconReflectionTest,
                         ::testing::Values(ReflectionCase{TPlacement::pTop, false, true},
                                           ReflectionCase{TPlacement::pBottom, false, false},
                                           ReflectionCase{TPlacement::pLeft, true, true},
                                           ReflectionCase{TPlacement::pRight, true, false}));

// The reflection shows each icon whole, pressed into its band: the icon's far side (from the
// bar's outer edge) reaches the band's outer line, so no icon is cut off at the window edge,
// and nothing lies beyond the band.
TEST_P(IconReflectionTest, ShowsTheWholeIconInsideItsBand) {
  const ReflectionCase& c = GetParam();
  constexpr int kLines = 8, kAlong = 3, kReflection = 4;
  const QColor near(10, 200, 30), far(220, 20, 20);
  QImage source(c.vertical ? kLines : kAlong, c.vertical ? kAlong : kLines, QImage::Format_ARGB32);
  for (int line = 0; line < kLines; ++line) {
    // Distance from the bar's outer edge: the far quarter of the icon is red.
    const int fromEdge = c.edgeFirst ? line : kLines - 1 - line;
    for (int j = 0; j < kAlong; ++j) {
      const QColor colour = fromEdge >= kLines * 3 / 4 ? far : near;
      if (c.vertical) {
        source.setPixelColor(line, j, colour);
      } else {
        source.setPixelColor(j, line, colour);
      }
    }
  }
  const QImage result = IconReflection(source, c.placement, kReflection);
  const auto at = [&](int fromMirror) {
    const int line = c.edgeFirst ? kLines - 1 - fromMirror : fromMirror;
    return c.vertical ? result.pixel(line, 1) : result.pixel(1, line);
  };
  EXPECT_EQ(QColor(at(0)).rgb(), near.rgb()) << "the edge next to the mirror line";
  EXPECT_EQ(QColor(at(kReflection - 1)).rgb(), far.rgb()) << "the icon's far side at the band's end";
  for (int fromMirror = kReflection; fromMirror < kLines; ++fromMirror)
    EXPECT_EQ(qAlpha(at(fromMirror)), 0) << "beyond the band, line " << fromMirror;
}

TEST(IconReflection, ScalesTheSourceOpacity) {
  QImage source(1, 4, QImage::Format_ARGB32);
  source.fill(Qt::transparent);
  // The band is as long as the icon, so row 0 lands unshrunk in row 3. Its alpha is scaled by the
  // reflection's, 128 * 100 / 255 = 50; row 1 is clear and leaves row 2 clear.
  source.setPixel(0, 0, qRgba(200, 100, 50, 128));
  const QImage result = IconReflection(source, TPlacement::pTop, 4);
  EXPECT_EQ(result.pixel(0, 3), qRgba(200, 100, 50, 50));
  EXPECT_EQ(qAlpha(result.pixel(0, 2)), 0);
}

// --- Rendering ---------------------------------------------------------------

bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
         std::abs(a.blue() - b.blue()) <= 2;
}

TEST(IconBarRender, TopBarIconsAndMagnifiedIconSitWhereTheStripDrawsThem) {
  BarFixture f({true, true, true, true});
  const QImage plain = Grab(f.bar);
  ASSERT_EQ(plain.size(), QSize(24 + kStep * 4 + 24, 90));
  for (int i = 0; i < 4; ++i) {
    const int x = 24 + kStep * i;
    EXPECT_TRUE(Near(plain.pixelColor(x, kR), IconColour(i))) << i;
    EXPECT_TRUE(Near(plain.pixelColor(x + kS - 1, kR + kS - 1), IconColour(i))) << i;
    EXPECT_FALSE(Near(plain.pixelColor(x - 2, kR + 10), IconColour(i))) << i;
    EXPECT_FALSE(Near(plain.pixelColor(x + 10, kR + kS + 2), IconColour(i))) << i;
  }

  f.bar->MouseMove(TopSlotCentre(2).x(), TopSlotCentre(2).y());
  const QImage hovered = Grab(f.bar);
  // The magnified icon is 16 px wider than the small one and grows by 8 to both sides: slot 2
  // moves from 130 to 122. It keeps its top at 26 and reaches down to row 89, the bar's last.
  const int corner = 24 + kStep * 2 - 8;
  EXPECT_TRUE(Near(hovered.pixelColor(corner, kR), IconColour(2)));
  EXPECT_TRUE(Near(hovered.pixelColor(corner + kL - 1, kR + kL - 1), IconColour(2)));
  EXPECT_FALSE(Near(plain.pixelColor(corner, kR + kS + 4), IconColour(2)));
  // Row 78 is below the small icons, which end at row 73, so the neighbour's icon cannot colour
  // this sample.
  EXPECT_FALSE(Near(hovered.pixelColor(corner - 1, kR + kS + 4), IconColour(2)));
}

TEST(IconBarRender, MissingImageIsARedOutline) {
  BarFixture f({true, true});
  f.bar->GetQuivIconList()[1].Image = QImage();
  // The entry was changed in place in the list; CalcBarSize has the stored strip composed anew, so
  // the next paint shows the change.
  f.bar->CalcBarSize();
  const QImage picture = Grab(f.bar);
  const int x = 24 + kStep;
  const QColor edge = picture.pixelColor(x, kR + kS / 2);
  EXPECT_GT(edge.red(), 150);
  EXPECT_LT(edge.green(), 80);
  EXPECT_TRUE(Near(picture.pixelColor(x + kS / 2, kR + kS / 2), kBackground));
}

TEST(IconBarRender, LeftBarLabelIsTurnedUpright) {
  BarFixture f({true, true, true, true, true, true}, TPlacement::pLeft);
  f.bar->GetQuivIconList()[0].Caption = QStringLiteral("A rather long caption");
  const QImage plain = Grab(f.bar);
  f.bar->MouseMove(kR + kS / 2, 20 + kS / 2);
  ASSERT_EQ(f.bar->HoverIcon(), 0);
  const QImage hovered = Grab(f.bar);
  // Below the magnified first icon only the label differs.
  QRect changed;
  for (int y = 120; y < hovered.height(); ++y) {
    for (int x = 0; x < hovered.width(); ++x) {
      // A null rectangle united with a pixel gives that pixel, so the result is the box around the
      // differing pixels. Turned text makes it taller than wide.
      if (hovered.pixel(x, y) != plain.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    }
  }
  ASSERT_FALSE(changed.isEmpty());
  EXPECT_GT(changed.height(), changed.width());
  EXPECT_LE(changed.left(), 4);
}

TEST(IconBarRender, HoverRepaintComposesOnlyTheMagnifiedIcon) {
  BarFixture f({true, true, true});
  Grab(f.bar);
  const auto counts = [&] {
    return std::array{f.bar->CompositionCount(TIconBarCache::IconStrip),
                      f.bar->CompositionCount(TIconBarCache::StripReflection),
                      f.bar->CompositionCount(TIconBarCache::DockPicture),
                      f.bar->CompositionCount(TIconBarCache::BarPicture)};
  };
  EXPECT_EQ(counts(), (std::array{1, 1, 1, 1}));
  f.bar->MouseMove(TopSlotCentre(1).x(), TopSlotCentre(1).y());
  Grab(f.bar);
  Grab(f.bar);
  EXPECT_EQ(counts(), (std::array{1, 1, 1, 1}));
  // The magnified icon is not kept between paints: two grabs compose it twice, while the four
  // stored pictures are reused.
  EXPECT_EQ(f.bar->MagnifiedCompositions(), 2);

  f.bar->SetBackgroundImage(Solid(kParent.width(), kParent.height(), Qt::darkGreen));
  Grab(f.bar);
  EXPECT_EQ(counts(), (std::array{1, 1, 2, 2})) << "a new background keeps the strip";
  // A new layout drops all four stored pictures, while the background change above renewed just
  // the dock and bar pictures.
  f.bar->CalcBarSize();
  Grab(f.bar);
  EXPECT_EQ(counts(), (std::array{2, 2, 3, 3}));
}

TEST(IconBarRender, NullBackgroundHidesTheBar) {
  BarFixture f({true});
  f.parent.show();
  ASSERT_TRUE(f.bar->isVisible());
  f.bar->SetBackgroundImage(QImage());
  EXPECT_FALSE(f.bar->isVisible());
}

}  // namespace

// The 500 ms tick runs only until the first touch window has passed, and while nothing is
// magnified it stays off.
TEST(TQuivIconBarControl, TheTickRestsWithNothingMagnified) {
  QWidget parent;
  auto* bar = new TQuivIconBarControl(&parent);
  // This bar is not switched to hand ticks, so its own timer runs from construction. The wait runs
  // the event loop until it stops, and two ticks of 500 ms are well inside the ten seconds.
  ASSERT_TRUE(bar->PaintTimer().isActive());
  QTRY_VERIFY_WITH_TIMEOUT(!bar->PaintTimer().isActive(), 10000);
  EXPECT_GE(bar->TouchTicks(), 2);
}
