#include "controls/TWindowMagnet.h"

#include <gtest/gtest.h>

TEST(TWindowMagnet, EdgesWithinRangeSnapOntoTheScreenEdges) {
  const QRect screen(0, 0, 1920, 1080);
  struct Case {
    QPoint at;
    QPoint snapped;
  };
  // An 800 x 500 window, range 20.
  const Case cases[] = {
      {{15, 300}, {0, 300}},       // near the left edge
      {{-20, 300}, {0, 300}},      // just beyond it
      {{21, 300}, {21, 300}},      // out of range
      {{1105, 590}, {1120, 580}},  // near the right and bottom edges
      {{1141, 300}, {1141, 300}},  // 21 beyond the right edge
      {{600, -12}, {600, 0}},      // near the top
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TWindowMagnet::SnapPosition(QRect(c.at, QSize(800, 500)), screen, 20), c.snapped)
        << c.at.x() << "," << c.at.y();
  }
}
