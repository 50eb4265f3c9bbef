// The window zoom: a form of absolutely placed controls grows by the lists' factor, cut down to
// what fits the screen, and one a layout arranges grows its text, once; windows the program opens are zoomed
// before they first show, and windows marked as sizing themselves are left alone.

#include "platform/zoom/WindowZoom.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "platform/zoom/WindowZoomFactor.h"

namespace {

class FixedFactor : public WindowZoomFactor {
 public:
  explicit FixedFactor(float value) : value(value) {}
  float ZoomFactor() const override { return value; }
  float value;
};

int Times(int value, float factor) { return static_cast<int>(static_cast<float>(value) * factor); }

// A form as the designer leaves one: absolute geometry, a label with its own pixel font, a button
// of fixed size and the window's own point-size font.
struct AbsoluteForm {
  AbsoluteForm() {
    window.resize(400, 300);
    QFont font = window.font();
    font.setPointSizeF(9);
    window.setFont(font);
    label->setGeometry(10, 20, 200, 16);
    QFont small = label->font();
    small.setPixelSize(12);
    label->setFont(small);
    label->setText(QStringLiteral("Pick a folder of songs"));
    button->setText(QStringLiteral("Close"));
    button->setFixedSize(80, 24);
    button->move(300, 260);
  }
  QWidget window;
  QLabel* label = new QLabel(&window);
  QPushButton* button = new QPushButton(&window);
};

struct ZoomCase {
  const char* name;
  float factor;
  QRect screen;
  float expectedFactor;  // of a window's size; 0: below the asked one, as much as fits
};

class WindowZoomTable : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(WindowZoomTable, AbsoluteFormGrowsItsSizePlacesAndFontsOnce) {
  const ZoomCase& c = GetParam();
  AbsoluteForm form;
  const float used = WindowZoom::Zoom(&form.window, c.factor, c.screen);
  if (c.expectedFactor > 0) {
    EXPECT_FLOAT_EQ(used, c.expectedFactor);
  } else {
    EXPECT_GT(used, 1.0f);
    EXPECT_LT(used, c.factor);
  }
  const QSize size = form.window.size();
  EXPECT_EQ(size, QSize(Times(400, used), Times(300, used)));
  EXPECT_LE(size.width(), c.screen.width());
  EXPECT_LE(size.height(), c.screen.height());
  EXPECT_EQ(form.label->geometry(),
            QRect(Times(10, used), Times(20, used), Times(200, used), Times(16, used)));
  EXPECT_EQ(form.label->font().pixelSize(), Times(12, used));
  EXPECT_EQ(form.button->size(), QSize(Times(80, used), Times(24, used)));
  EXPECT_EQ(form.button->minimumSize(), form.button->maximumSize()) << "the fixed size stays fixed";
  EXPECT_EQ(form.button->pos(), QPoint(Times(300, used), Times(260, used)));
  // The button takes the window's font: grown once, not once for the window and again for itself.
  EXPECT_NEAR(form.button->font().pointSizeF(), 9.0 * used, 0.01);
  EXPECT_NEAR(form.window.font().pointSizeF(), 9.0 * used, 0.01);

  // A second polish of the same window changes nothing.
  EXPECT_FLOAT_EQ(WindowZoom::Zoom(&form.window, c.factor, c.screen), 1.0f);
  EXPECT_EQ(form.window.size(), size);
  EXPECT_EQ(form.label->font().pixelSize(), Times(12, used));
  EXPECT_NEAR(form.button->font().pointSizeF(), 9.0 * used, 0.01);
}

TEST_P(WindowZoomTable, LayoutFormGrowsItsTextByTheWholeFactorAndLeavesTheSizeToItsLayout) {
  const ZoomCase& c = GetParam();
  QDialog window;
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel(QStringLiteral("The songs of this folder are being read"), &window);
  auto* button = new QPushButton(QStringLiteral("Cancel"), &window);
  layout->addWidget(label);
  layout->addWidget(button);
  QFont font = window.font();
  font.setPixelSize(12);
  window.setFont(font);
  window.resize(700, 500);
  const QSize designedHint = window.minimumSizeHint();

  // The layout finds room for the text, so the text grows by the whole factor.
  EXPECT_FLOAT_EQ(WindowZoom::Zoom(&window, c.factor, c.screen), c.factor);
  EXPECT_EQ(label->font().pixelSize(), Times(12, c.factor));
  EXPECT_EQ(button->font().pixelSize(), Times(12, c.factor));
  // The layout, not the zoom, sizes the window: it grows to what its text needs as it shows.
  EXPECT_EQ(window.size(), QSize(700, 500));
  layout->activate();
  if (c.factor > 1.0f) {
    EXPECT_GT(window.minimumSizeHint().width(), designedHint.width()) << "the layout grows with its text";
  } else {
    EXPECT_EQ(window.minimumSizeHint(), designedHint);
  }
  EXPECT_FLOAT_EQ(WindowZoom::Zoom(&window, c.factor, c.screen), 1.0f);
  EXPECT_EQ(label->font().pixelSize(), Times(12, c.factor));
}

INSTANTIATE_TEST_SUITE_P(
    Factors, WindowZoomTable,
    ::testing::Values(ZoomCase{"Designed", 1.0f, QRect(0, 0, 1024, 768), 1.0f},
                      ZoomCase{"FullHd", 1.4f, QRect(0, 0, 1920, 1080), 1.4f},
                      // 400 x 300 grown by 4 is more than the screen: only what fits.
                      ZoomCase{"TooBigForTheScreen", 4.0f, QRect(0, 0, 1024, 768), 0.0f}),
    [](const ::testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

// Forms styled by a sheet take their text size from it, whatever font the control is given.
TEST(WindowZoomStyled, FontSizesOfAStyleSheetGrow) {
  QWidget window;
  window.resize(400, 300);
  window.setStyleSheet(
      QStringLiteral("QWidget { color: #e8eef4; font-size: 9pt; } QLabel#title { font: bold 12px; }"));
  auto* title = new QLabel(QStringLiteral("Rip the disc"), &window);
  title->setObjectName(QStringLiteral("title"));
  auto* hint = new QLabel(QStringLiteral("Pick the tracks"), &window);
  window.ensurePolished();
  const int designedHint = QFontInfo(hint->font()).pixelSize();

  ASSERT_FLOAT_EQ(WindowZoom::Zoom(&window, 1.5f, QRect(0, 0, 1920, 1080)), 1.5f);
  window.ensurePolished();
  EXPECT_EQ(title->font().pixelSize(), 18);
  EXPECT_TRUE(title->font().bold());
  EXPECT_NEAR(hint->font().pointSizeF(), 13.5, 0.05);
  EXPECT_GT(QFontInfo(hint->font()).pixelSize(), designedHint);
  EXPECT_TRUE(window.styleSheet().contains(QStringLiteral("color: #e8eef4"))) << "only the sizes change";
}

// The zoom installed on the application, as the main window installs it.
TEST(WindowZoomInstalled, WindowsAreZoomedBeforeTheyShowAndMarkedOnesAreLeftAlone) {
  FixedFactor factor(1.5f);
  const auto zoom = std::make_unique<WindowZoom>(factor);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_GE(screen.width(), 600) << "the offscreen screen is smaller than this test's windows";

  AbsoluteForm dialog;
  dialog.window.setWindowFlag(Qt::Dialog);
  AbsoluteForm marked;
  WindowZoom::LeaveAsDesigned(&marked.window);
  QMenu menu;
  menu.addAction(QStringLiteral("Play next"));
  QFont menuFont = menu.font();
  menuFont.setPixelSize(12);
  menu.setFont(menuFont);

  dialog.window.show();
  marked.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog.window));
  EXPECT_EQ(dialog.window.size(), QSize(600, 450));
  EXPECT_EQ(dialog.label->font().pixelSize(), 18);
  EXPECT_EQ(marked.window.size(), QSize(400, 300));
  EXPECT_EQ(marked.label->font().pixelSize(), 12);

  menu.popup(screen.topLeft());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  EXPECT_EQ(menu.font().pixelSize(), 18);
  menu.hide();

  // A window polished before the lists had their scale grows as it first shows.
  factor.value = 1.0f;
  AbsoluteForm early;
  early.window.ensurePolished();
  EXPECT_EQ(early.window.size(), QSize(400, 300));
  factor.value = 1.5f;
  early.window.show();
  EXPECT_EQ(early.window.size(), QSize(600, 450));
  EXPECT_EQ(early.label->font().pixelSize(), 18);

  // Hidden and shown again, the dialog keeps the size it grew to once.
  dialog.window.hide();
  dialog.window.show();
  EXPECT_EQ(dialog.window.size(), QSize(600, 450));
  EXPECT_EQ(dialog.label->font().pixelSize(), 18);
}

}  // namespace
