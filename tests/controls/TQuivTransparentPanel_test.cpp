// The see-through panel: it shows what its parent alone paints under it, crossed by a red
// diagonal, and keeps that copy until told to take a new one.

#include "controls/TQuivTransparentPanel.h"

#include <gtest/gtest.h>

#include "tests/controls/BackdropWindow.h"
#include "tests/controls/ControlGrabs.h"
#include "tests/support/WidgetPictures.h"

namespace {

using testpictures::Grab;

constexpr int kPanelLeft = 40, kPanelTop = 30;
const QColor kDiagonalRed(255, 0, 0);

class TransparentPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A sibling over the same place: the panel copies its parent, not the parent's children.
    sibling->setGeometry(kPanelLeft, kPanelTop, 120, 60);
    sibling->setAutoFillBackground(true);
    QPalette green = sibling->palette();
    green.setColor(QPalette::Window, Qt::green);
    sibling->setPalette(green);
    panel->move(kPanelLeft, kPanelTop);
  }

  // How many of the copy's pixels differ from the window's pixels under the panel.
  int CaptureMismatches(int blue) const {
    const QImage& capture = panel->Capture();
    int mismatches = 0;
    for (int y = 0; y < capture.height(); ++y) {
      for (int x = 0; x < capture.width(); ++x) {
        mismatches +=
            capture.pixelColor(x, y) != BackdropWindow::PixelAt(kPanelLeft + x, kPanelTop + y, blue);
      }
    }
    return mismatches;
  }

  BackdropWindow window;
  QWidget* sibling = new QWidget(&window);
  TQuivTransparentPanel* panel = new TQuivTransparentPanel(&window);
};

TEST_F(TransparentPanelTest, ShowsItsParentsPixelsUnderItCrossedByARedDiagonal) {
  EXPECT_EQ(panel->size(), QSize(120, 60));
  EXPECT_TRUE(panel->Capture().isNull()) << "nothing is copied before the first paint";
  const QImage picture = Grab(panel);
  controlgrabs::SaveGrab(picture, QStringLiteral("TQuivTransparentPanel"));
  ASSERT_EQ(panel->Capture().size(), QSize(120, 60));
  EXPECT_EQ(CaptureMismatches(90), 0);
  // Away from the diagonal the panel is the window; on it, red.
  EXPECT_EQ(picture.pixelColor(100, 5), window.PixelAt(kPanelLeft + 100, kPanelTop + 5));
  EXPECT_EQ(picture.pixelColor(5, 50), window.PixelAt(kPanelLeft + 5, kPanelTop + 50));
  for (const QPoint& onDiagonal : {QPoint(2, 1), QPoint(60, 30), QPoint(100, 50), QPoint(117, 58)}) {
    EXPECT_EQ(picture.pixelColor(onDiagonal), kDiagonalRed) << onDiagonal.x() << "," << onDiagonal.y();
  }
}

TEST_F(TransparentPanelTest, KeepsItsCopyUntilInvalidatedThroughChangesAndResizes) {
  Grab(panel);
  window.SetBlue(200);
  panel->resize(140, 70);
  const QImage kept = Grab(panel);
  EXPECT_EQ(panel->Capture().size(), QSize(120, 60)) << "a resize keeps the copy";
  EXPECT_EQ(CaptureMismatches(90), 0);
  EXPECT_EQ(kept.pixelColor(100, 5).blue(), 90);

  panel->Invalidate();
  EXPECT_TRUE(panel->Capture().isNull());
  const QImage fresh = Grab(panel);
  controlgrabs::SaveGrab(fresh, QStringLiteral("TQuivTransparentPanel_recaptured"));
  EXPECT_EQ(panel->Capture().size(), QSize(140, 70));
  EXPECT_EQ(CaptureMismatches(200), 0);
  EXPECT_EQ(fresh.pixelColor(130, 5), window.PixelAt(kPanelLeft + 130, kPanelTop + 5));
  EXPECT_EQ(fresh.pixelColor(70, 35), kDiagonalRed);
}

TEST(TransparentPanel, WithoutAParentItCopiesNothing) {
  TQuivTransparentPanel panel;
  Grab(&panel);
  EXPECT_TRUE(panel.Capture().isNull());
}

}  // namespace
