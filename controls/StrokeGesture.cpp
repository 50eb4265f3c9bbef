#include "controls/StrokeGesture.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// 64 equal steps keep a square's side at 16 steps and a circle's turn per step near 6 degrees.
constexpr int kSamples = 64;
// A corner turns at least this much within kCornerWindow consecutive steps.
constexpr int kCornerWindow = 5;
constexpr double kCornerTurnDegrees = 50.0;
// A circle turns smoothly: even a sparsely sampled one has no turn this sharp.
constexpr double kSmoothTurnDegrees = 75.0;
// Start and end this close (share of the larger side) make a closed shape.
constexpr double kClosedShare = 0.2;
// How far an arm may lean and still count as along an axis.
constexpr double kAxisToleranceDegrees = 30.0;
// Chord length over path length of a straight swipe.
constexpr double kStraightness = 0.85;
// The shorter arm of a chevron is at least this share of the longer.
constexpr double kArmRatio = 0.5;

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

double wrap(double radians) {
  while (radians > std::numbers::pi) radians -= 2.0 * std::numbers::pi;
  while (radians <= -std::numbers::pi) radians += 2.0 * std::numbers::pi;
  return radians;
}

// Direction in degrees with y pointing down: 0 right, 90 down, 180 left, -90 up.
double directionOf(QPointF v) { return degrees(std::atan2(v.y(), v.x())); }

// The axis an arm runs along (0 right, 1 down, 2 left, 3 up), or -1 when it leans too far.
int axisOf(QPointF v) {
  const double direction = directionOf(v);
  for (int axis = 0; axis < 4; ++axis) {
    const double off = std::abs(degrees(wrap((direction - axis * 90.0) * std::numbers::pi / 180.0)));
    if (off <= kAxisToleranceDegrees) return axis;
  }
  return -1;
}

// The arm's lean from the horizontal in degrees (0 to 90).
double leanFromHorizontal(QPointF v) { return degrees(std::atan2(std::abs(v.y()), std::abs(v.x()))); }

double pathLength(const QList<QPointF>& points) {
  double length = 0.0;
  for (qsizetype i = 1; i < points.size(); ++i) length += QLineF(points[i - 1], points[i]).length();
  return length;
}

std::vector<QPointF> resample(const QList<QPointF>& points, double length) {
  const double step = length / (kSamples - 1);
  std::vector<QPointF> out;
  out.reserve(kSamples);
  out.push_back(points.first());
  QPointF previous = points.first();
  double walked = 0.0;
  for (qsizetype i = 1; i < points.size() && int(out.size()) < kSamples; ++i) {
    const QPointF current = points[i];
    double distance = QLineF(previous, current).length();
    while (walked + distance >= step && distance > 0.0 && int(out.size()) < kSamples) {
      const double t = (step - walked) / distance;
      previous = previous + (current - previous) * t;
      out.push_back(previous);
      distance = QLineF(previous, current).length();
      walked = 0.0;
    }
    walked += distance;
    previous = current;
  }
  while (int(out.size()) < kSamples) out.push_back(points.last());
  out.back() = points.last();
  // A hand trembles: each inner point moves to the middle of itself and its neighbours.
  std::vector<QPointF> smooth(out);
  for (int i = 1; i + 1 < kSamples; ++i) smooth[i] = (out[i - 1] + out[i] + out[i + 1]) / 3.0;
  return smooth;
}

struct Shape {
  std::vector<QPointF> arms;  // the straight pieces between corners, as vectors
  double totalTurn = 0.0;     // degrees, signed
  double sharpestTurn = 0.0;  // degrees over kCornerWindow steps
  bool closed = false;
};

Shape analyse(const std::vector<QPointF>& p) {
  const int segments = kSamples - 1;
  std::vector<double> direction(segments);
  for (int i = 0; i < segments; ++i) {
    const QPointF d = p[i + 1] - p[i];
    direction[i] = std::atan2(d.y(), d.x());
  }
  // turn[i]: the turn at point i, between segment i - 1 and segment i.
  std::vector<double> turn(kSamples, 0.0);
  Shape shape;
  for (int i = 1; i < segments; ++i) {
    turn[i] = degrees(wrap(direction[i] - direction[i - 1]));
    shape.totalTurn += turn[i];
  }
  std::vector<double> window(kSamples, 0.0);
  for (int i = 1; i < segments; ++i) {
    for (int k = i - kCornerWindow / 2; k <= i + kCornerWindow / 2; ++k)
      if (k >= 1 && k < segments) window[i] += turn[k];
    shape.sharpestTurn = std::max(shape.sharpestTurn, std::abs(window[i]));
  }
  // A corner is the sharpest point of each run of sharp windows; hooks at the ends are ignored.
  std::vector<int> keys{0};
  int best = -1;
  for (int i = kCornerWindow; i < kSamples - kCornerWindow; ++i) {
    if (std::abs(window[i]) >= kCornerTurnDegrees) {
      if (best < 0 || std::abs(window[i]) > std::abs(window[best])) best = i;
    } else if (best >= 0) {
      keys.push_back(best);
      best = -1;
    }
  }
  if (best >= 0) keys.push_back(best);
  keys.push_back(kSamples - 1);
  for (size_t k = 1; k < keys.size(); ++k) shape.arms.push_back(p[keys[k]] - p[keys[k - 1]]);

  double left = p[0].x(), right = left, top = p[0].y(), bottom = top;
  for (const QPointF& point : p) {
    left = std::min(left, point.x());
    right = std::max(right, point.x());
    top = std::min(top, point.y());
    bottom = std::max(bottom, point.y());
  }
  const double size = std::max(right - left, bottom - top);
  shape.closed = QLineF(p.front(), p.back()).length() <= kClosedShare * size;
  return shape;
}

bool isSquare(std::vector<QPointF> arms) {
  // Started along a side: its two pieces are one side.
  if (arms.size() == 5 && axisOf(arms.front()) >= 0 && axisOf(arms.front()) == axisOf(arms.back())) {
    arms.front() += arms.back();
    arms.pop_back();
  }
  if (arms.size() != 4) return false;
  int sense = 0;
  for (size_t k = 0; k < arms.size(); ++k) {
    const int axis = axisOf(arms[k]);
    if (axis < 0) return false;
    if (k == 0) continue;
    const int step = (axis - axisOf(arms[k - 1]) + 4) % 4;
    if (step != 1 && step != 3) return false;
    if (sense == 0) sense = step;
    if (step != sense) return false;
  }
  return true;
}

int line(QPointF chord) {
  switch (axisOf(chord)) {
    case 0:
      return StrokeGesture::kRight;
    case 1:
      return StrokeGesture::kDown;
    case 2:
      return StrokeGesture::kLeft;
    case 3:
      return StrokeGesture::kUp;
    default:
      return StrokeGesture::kNone;
  }
}

int chevron(QPointF a, QPointF b) {
  auto leansWell = [](double lean) { return lean >= 15.0 && lean <= 75.0; };
  const double leanA = leanFromHorizontal(a);
  const double leanB = leanFromHorizontal(b);
  if (!leansWell(leanA) || !leansWell(leanB)) return StrokeGesture::kNone;
  // Arms of very different length make a check mark, not a chevron.
  const double lengthA = QLineF(QPointF(), a).length();
  const double lengthB = QLineF(QPointF(), b).length();
  if (std::min(lengthA, lengthB) < kArmRatio * std::max(lengthA, lengthB)) return StrokeGesture::kNone;
  // Out along one side and back along the other: the corner points where the chevron points.
  if (a.y() * b.y() > 0 && a.x() * b.x() < 0)
    return a.x() < 0 ? StrokeGesture::kChevronLeft : StrokeGesture::kChevronRight;
  if (a.x() * b.x() > 0 && a.y() * b.y() < 0)
    return a.y() < 0 ? StrokeGesture::kChevronUp : StrokeGesture::kChevronDown;
  return StrokeGesture::kNone;
}

bool isReset(QPointF a, QPointF b, QPointF c) {
  if (axisOf(a) != 0 || axisOf(c) != 0) return false;
  const double lean = leanFromHorizontal(b);
  return b.x() < 0 && b.y() > 0 && lean >= 20.0 && lean <= 75.0;
}

}  // namespace

int StrokeGesture::Recognize(const QList<QPointF>& points) {
  if (points.size() < 2) return kNone;
  const double length = pathLength(points);
  if (length < kMinimumLength) return kNone;
  const std::vector<QPointF> samples = resample(points, length);
  const Shape shape = analyse(samples);
  const std::vector<QPointF>& arms = shape.arms;

  if (shape.closed) {
    if (isSquare(arms)) return kSquare;
    const double turned = std::abs(shape.totalTurn);
    if (turned >= 300.0 && turned <= 450.0 && shape.sharpestTurn < kSmoothTurnDegrees) return kCircle;
    return kNone;
  }
  switch (arms.size()) {
    case 1: {
      const QPointF chord = samples.back() - samples.front();
      double smoothLength = 0.0;
      for (int i = 1; i < kSamples; ++i) smoothLength += QLineF(samples[i - 1], samples[i]).length();
      if (QLineF(QPointF(), chord).length() < kStraightness * smoothLength) return kNone;
      return line(chord);
    }
    case 2:
      return chevron(arms[0], arms[1]);
    case 3:
      return isReset(arms[0], arms[1], arms[2]) ? kReset : kNone;
    default:
      return kNone;
  }
}
