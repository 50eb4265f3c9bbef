#pragma once
// Names the shape of one pointer stroke (a finger or a pressed mouse moved over a control) with a
// gesture identifier: the straight swipes, the square, the circle and the four chevrons by their
// standard numbers, and the player's own "Reset" shape, a "Z" drawn from its top left (right,
// down-left, right). A tap or an unknown scribble is no gesture.
//
// The stroke is resampled to equal steps, so its speed and point density do not matter; corners
// are where its direction turns sharply within a few steps, and the shape follows from the
// straight arms between them.

#include <QList>
#include <QPointF>

class StrokeGesture {
 public:
  static constexpr int kNone = 0;
  static constexpr int kLeft = 1;
  static constexpr int kRight = 2;
  static constexpr int kUp = 3;
  static constexpr int kDown = 4;
  static constexpr int kSquare = 23;
  static constexpr int kCircle = 27;
  static constexpr int kChevronUp = 31;
  static constexpr int kChevronDown = 32;
  static constexpr int kChevronLeft = 33;
  static constexpr int kChevronRight = 34;
  static constexpr int kReset = -1;

  // Strokes shorter than this (in pixels along their path) are taps.
  static constexpr double kMinimumLength = 40.0;

  // The identifier of the stroke through points (widget pixels, in drawing order).
  static int Recognize(const QList<QPointF>& points);
};
