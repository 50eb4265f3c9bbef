// The stroke recogniser on drawn shapes: each shape clean, wobbling like a hand, sampled sparsely
// like a fast mouse, and at half size; and the watcher that feeds it a control's mouse and touch
// strokes.

#include "controls/StrokeGesture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTouchEvent>
#include <QWidget>
#include <cmath>
#include <functional>
#include <numbers>

#include "controls/StrokeGestureInput.h"

namespace {

// Points every 4 px along the corners given.
QList<QPointF> polyline(const QList<QPointF>& corners) {
  // Needs at least one corner. Each edge below adds its end but not its start, so a corner shared
  // by two edges appears once.
  QList<QPointF> points{corners.first()};
  for (qsizetype i = 1; i < corners.size(); ++i) {
    const QLineF edge(corners[i - 1], corners[i]);
    // A 200 px edge gives 50 steps of 4 px. The minimum of one step keeps the end of an edge
    // shorter than 4 px and avoids a division by zero.
    const int steps = std::max(1, int(edge.length() / 4.0));
    for (int s = 1; s <= steps; ++s) points << edge.pointAt(double(s) / steps);
  }
  return points;
}

// Gives 91 points with both ends of the sweep included, so a 360 degree sweep comes back to its
// start and one of 340 leaves a gap of 20 degrees. Since y grows downwards on screen, a positive
// sweep runs clockwise.
QList<QPointF> circle(QPointF centre, double radius, double startDegrees, double sweepDegrees) {
  QList<QPointF> points;
  for (int i = 0; i <= 90; ++i) {
    const double a = (startDegrees + sweepDegrees * i / 90.0) * std::numbers::pi / 180.0;
    points << centre + QPointF(std::cos(a), std::sin(a)) * radius;
  }
  return points;
}

// How a hand or a mouse changes a drawn shape.
struct Variant {
  const char* name;
  // Returns a new list and leaves its input alone, so each variant starts from the same clean
  // shape.
  std::function<QList<QPointF>(const QList<QPointF>&)> apply;
};

const Variant kVariants[] = {
    {"clean", [](const QList<QPointF>& p) { return p; }},
    {"wobbly",
     [](const QList<QPointF>& p) {
       QList<QPointF> out;
       // The wobble comes from fixed sines, not random numbers, so a failure repeats on each run.
       // The two axes use different rates, which keeps the points from shifting along a single
       // line.
       for (qsizetype i = 0; i < p.size(); ++i)
         out << p[i] + QPointF(1.5 * std::sin(i * 0.9), 1.5 * std::cos(i * 1.7));
       return out;
     }},
    {"sparse",
     [](const QList<QPointF>& p) {
       QList<QPointF> out;
       // Every fourth point leaves gaps of about 16 px on a straight edge, so a corner may fall
       // between two samples.
       for (qsizetype i = 0; i < p.size(); i += 4) out << p[i];
       // The stride can miss the end: a 200 px swipe has 51 points, the loop stops at index 48,
       // and the last point is added here so the stroke keeps its full length.
       if (out.last() != p.last()) out << p.last();
       return out;
     }},
    {"half size",
     [](const QList<QPointF>& p) {
       QList<QPointF> out;
       // A 200 px swipe becomes 100 px long. The shift moves the shape as well, so its name can't
       // rest on where it was drawn.
       for (const QPointF& point : p) out << point * 0.5 + QPointF(7, 3);
       return out;
     }},
};

struct ShapeCase {
  const char* name;
  QList<QPointF> points;
  int expected;
};

class StrokeShapes : public ::testing::TestWithParam<ShapeCase> {};

// Each shape must get the same name in all the variants, including the shapes that must stay
// without one.
TEST_P(StrokeShapes, NamedWhateverTheHand) {
  const ShapeCase& c = GetParam();
  for (const Variant& variant : kVariants) {
    SCOPED_TRACE(variant.name);
    EXPECT_EQ(StrokeGesture::Recognize(variant.apply(c.points)), c.expected);
  }
  // Drawn backwards, only the symmetric shapes keep their name.
  QList<QPointF> reversed(c.points.rbegin(), c.points.rend());
  // The reversed stroke uses the clean points only. Swipes, chevrons and unnamed shapes are not
  // checked backwards here; the left chevron has its other direction as a row of its own in the
  // table.
  const int backwards = StrokeGesture::Recognize(reversed);
  if (c.expected == StrokeGesture::kSquare || c.expected == StrokeGesture::kCircle) {
    EXPECT_EQ(backwards, c.expected) << "drawn the other way round";
  } else if (c.expected == StrokeGesture::kReset) {
    EXPECT_NE(backwards, StrokeGesture::kReset) << "only a Z drawn from its top left resets";
  }
}

// The slanted swipe falls 40 px over 200, about 11 degrees, and still counts as right. The two
// squares run opposite ways round, and the one begun on a side stops 4 px short of its start. The
// rows expecting kNone lie near named shapes: a check mark has one corner like a chevron, and a
// half circle is a circle stopped at 180 degrees.
INSTANTIATE_TEST_SUITE_P(
    Table, StrokeShapes,
    ::testing::Values(
        ShapeCase{"SwipeRight", polyline({{20, 60}, {220, 60}}), StrokeGesture::kRight},
        ShapeCase{"SlantedSwipeRight", polyline({{20, 60}, {220, 100}}), StrokeGesture::kRight},
        ShapeCase{"SwipeLeft", polyline({{220, 60}, {20, 60}}), StrokeGesture::kLeft},
        ShapeCase{"SwipeDown", polyline({{60, 20}, {60, 220}}), StrokeGesture::kDown},
        ShapeCase{"SquareFromCorner", polyline({{40, 40}, {160, 40}, {160, 160}, {40, 160}, {40, 40}}),
                  StrokeGesture::kSquare},
        ShapeCase{"SquareFromSide",
                  polyline({{100, 40}, {40, 40}, {40, 160}, {160, 160}, {160, 40}, {104, 40}}),
                  StrokeGesture::kSquare},
        ShapeCase{"ChevronLeft", polyline({{160, 30}, {60, 100}, {160, 170}}), StrokeGesture::kChevronLeft},
        ShapeCase{"ChevronLeftFromBelow", polyline({{160, 170}, {60, 100}, {160, 30}}),
                  StrokeGesture::kChevronLeft},
        ShapeCase{"ChevronRight", polyline({{60, 30}, {160, 100}, {60, 170}}), StrokeGesture::kChevronRight},
        ShapeCase{"ResetZ", polyline({{30, 30}, {170, 30}, {30, 150}, {170, 150}}), StrokeGesture::kReset},
        ShapeCase{"Circle", circle({120, 120}, 70, -90, 360), StrokeGesture::kCircle},
        ShapeCase{"CircleLeftOpen", circle({120, 120}, 70, 0, 340), StrokeGesture::kCircle},
        ShapeCase{"Tap", polyline({{50, 50}, {58, 53}}), StrokeGesture::kNone},
        ShapeCase{"CheckMark", polyline({{30, 100}, {70, 140}, {170, 30}}), StrokeGesture::kNone},
        ShapeCase{"HalfCircle", circle({120, 120}, 70, 180, 180), StrokeGesture::kNone},
        ShapeCase{"Triangle", polyline({{100, 30}, {170, 150}, {30, 150}, {100, 30}}), StrokeGesture::kNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StrokeGesture, NoPointsOrOnePointIsNoGesture) {
  EXPECT_EQ(StrokeGesture::Recognize({}), StrokeGesture::kNone);
  EXPECT_EQ(StrokeGesture::Recognize({QPointF(5, 5)}), StrokeGesture::kNone);
  // Fifty equal points are plenty in number but have no length or extent, so any scaling by the
  // stroke's size would have zero to divide by.
  EXPECT_EQ(StrokeGesture::Recognize(QList<QPointF>(50, QPointF(5, 5))), StrokeGesture::kNone);
}

// --- The watcher on a control -------------------------------------------------------------------

// Takes touches as the lists do, so the updates and the end of a touch reach it.
class TouchTakingWidget : public QWidget {
 public:
  // Qt delivers touch events only to widgets that have this attribute set.
  TouchTakingWidget() { setAttribute(Qt::WA_AcceptTouchEvents); }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::TouchBegin && event->type() != QEvent::TouchUpdate &&
        event->type() != QEvent::TouchEnd)
      return QWidget::event(event);
    // A plain QWidget ignores a touch, and Qt sends nothing more of a touch whose begin was not
    // accepted. Mouse events take the base class path above.
    event->accept();
    return true;
  }
};

struct InputCase {
  const char* name;
  bool touch;
};

// Runs the same strokes once as mouse events and once as touch events, so both routes must give
// the same gestures.
class StrokeInput : public ::testing::TestWithParam<InputCase> {
 protected:
  // The button is the one that changed and the buttons are those still held, so a move names no
  // button but holds the left one, and a release holds none.
  void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, at, at, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &event);
  }
  void finger(QEvent::Type type, QPointF at) {
    // The state of the point has to agree with the event type. The point's id is 1 throughout,
    // which makes press, updates and release one finger's stroke.
    const QEventPoint::State state = type == QEvent::TouchBegin ? QEventPoint::State::Pressed
                                     : type == QEvent::TouchEnd ? QEventPoint::State::Released
                                                                : QEventPoint::State::Updated;
    static QPointingDevice* device = QTest::createTouchDevice();  // owned by Qt's device registry
    QTouchEvent event(type, device, Qt::NoModifier, {QEventPoint(1, state, at, control.mapToGlobal(at))});
    QCoreApplication::sendEvent(&control, &event);
  }
  // Draws the stroke the way the case says.
  void draw(const QList<QPointF>& points) {
    const bool touch = GetParam().touch;
    // The first point presses, the last releases and those between move. A stroke needs at least
    // two points, as a single one would press and never release.
    for (qsizetype i = 0; i < points.size(); ++i) {
      const QPointF at = points[i];
      if (i == 0)
        touch ? finger(QEvent::TouchBegin, at)
              : mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
      else if (i + 1 == points.size())
        touch ? finger(QEvent::TouchEnd, at) : mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, {});
      else
        touch ? finger(QEvent::TouchUpdate, at) : mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
  }

  // Declared before the input, which takes its address; members are destroyed in reverse order, so
  // the input goes first.
  TouchTakingWidget control;
  StrokeGestureInput input{&control};
};

// All three strokes go through one watcher, so points left over from the swipe or the tap would
// spoil the Z that follows.
TEST_P(StrokeInput, EachFinishedShapeIsRaisedOnce) {
  QSignalSpy gestures(&input, &StrokeGestureInput::OnGesture);
  draw(polyline({{20, 60}, {220, 60}}));
  draw(polyline({{50, 50}, {55, 52}}));  // a tap: nothing
  draw(polyline({{30, 30}, {170, 30}, {30, 150}, {170, 150}}));
  // Stops the test on a wrong count, because the lines below read both entries.
  ASSERT_EQ(gestures.count(), 2);
  EXPECT_EQ(gestures.at(0).at(0).toInt(), StrokeGesture::kRight);
  EXPECT_EQ(gestures.at(1).at(0).toInt(), StrokeGesture::kReset);
}

INSTANTIATE_TEST_SUITE_P(Table, StrokeInput,
                         ::testing::Values(InputCase{"Mouse", false}, InputCase{"Touch", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StrokeInputMouse, MovesWithoutAPressAndOtherButtonsDrawNothing) {
  QWidget control;
  StrokeGestureInput input(&control);
  QSignalSpy gestures(&input, &StrokeGestureInput::OnGesture);
  // This path is the one named a right swipe above, so it would raise a gesture if moves with no
  // button held were collected.
  for (const QPointF& at : polyline({{20, 60}, {220, 60}})) {
    QMouseEvent move(QEvent::MouseMove, at, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &move);
  }
  const QPointF start(20, 60), end(220, 60);
  // The right button goes down and comes up 200 px apart, far enough for a swipe if its press were
  // taken as the start of a stroke.
  QMouseEvent press(QEvent::MouseButtonPress, start, start, start, Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&control, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, end, end, end, Qt::RightButton, {}, Qt::NoModifier);
  QCoreApplication::sendEvent(&control, &release);
  EXPECT_EQ(gestures.count(), 0);
}

}  // namespace
