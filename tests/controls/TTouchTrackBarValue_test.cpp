// The value on a touch slider's handle: its light plate grows with the slider's own text, so the
// figures grow with a window zoomed for a large screen, and never shrink below their design size.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <algorithm>

#include "controls/TTouchTrackBar.h"

namespace {

// The rows of the plate's light grey in the column through the handle's centre.
int PlateHeight(int textPixels) {
  QWidget window;
  window.resize(80, 300);
  auto* slider = new TTouchTrackBar(&window);
  slider->setOrientation(Qt::Vertical);
  slider->setRange(0, 100);
  slider->setValue(50);
  slider->setGeometry(0, 0, 80, 300);
  QFont font = slider->font();
  font.setPixelSize(textPixels);
  slider->setFont(font);
  const QImage picture = slider->grab().toImage();
  int best = 0;
  for (int x = 0; x < picture.width(); ++x) {
    int rows = 0;
    for (int y = 0; y < picture.height(); ++y)
      if (picture.pixelColor(x, y) == QColor(240, 240, 240)) ++rows;
    best = std::max(best, rows);
  }
  return best;
}

TEST(TouchTrackBarValue, PlateFollowsTheSliderTextAndKeepsItsDesignSize) {
  struct Case {
    int textPixels;
    int atLeast;
    int atMost;
  };
  const int designed = PlateHeight(12);
  ASSERT_GE(designed, 16) << "no plate drawn";
  for (const Case& c :
       {Case{8, designed, designed}, Case{12, designed, designed}, Case{24, designed + 6, 60}}) {
    SCOPED_TRACE(c.textPixels);
    const int height = PlateHeight(c.textPixels);
    EXPECT_GE(height, c.atLeast);
    EXPECT_LE(height, c.atMost);
  }
}

}  // namespace
