// The overlay's label: its text runs from the top colour to the bottom one,
// wraps when asked, leaves the ground see-through, and reports clicks and
// pointer moves.

#include "controls/TGradientLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// Rows of the picture that hold fully painted (not anti-aliased) text pixels.
struct InkRows {
  int first = -1;
  int last = -1;
};

InkRows inkRows(const QImage& picture) {
  InkRows rows;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (qAlpha(picture.pixel(x, y)) != 255) continue;
      if (rows.first < 0) rows.first = y;
      rows.last = y;
      break;
    }
  }
  return rows;
}

// The mean colour of the fully painted pixels of one row.
QColor meanInk(const QImage& picture, int y) {
  long red = 0, green = 0, blue = 0, count = 0;
  for (int x = 0; x < picture.width(); ++x) {
    const QRgb pixel = picture.pixel(x, y);
    if (qAlpha(pixel) != 255) continue;
    red += qRed(pixel);
    green += qGreen(pixel);
    blue += qBlue(pixel);
    ++count;
  }
  if (count == 0) return {};
  return QColor(int(red / count), int(green / count), int(blue / count));
}

QFont bigBold() {
  QFont font;
  font.setPixelSize(60);
  font.setBold(true);
  return font;
}

}  // namespace

TEST(GradientLabel, TextRunsFromLimeAtItsTopToWhiteAtItsBottomOverAClearGround) {
  TGradientLabel label;
  label.resize(400, 300);
  label.setFont(bigBold());
  label.setText(QStringLiteral("HIH"));
  const QImage& picture = label.Picture();
  EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "the window behind shows through";

  const InkRows rows = inkRows(picture);
  ASSERT_GE(rows.first, 0) << "the text is painted";
  ASSERT_GT(rows.last - rows.first, 20);
  const QColor top = meanInk(picture, rows.first);
  const QColor bottom = meanInk(picture, rows.last);
  // The colour runs over the text's line, so its first and last painted rows
  // sit a little inside the two ends.
  EXPECT_GE(top.green(), 240);
  EXPECT_LE(top.red(), 80) << "lime at the top";
  EXPECT_LE(top.blue(), 80);
  EXPECT_GE(bottom.red(), 160) << "close to white at the bottom";
  EXPECT_GE(bottom.blue(), 160);
  EXPECT_GE(bottom.green(), 240);
}

TEST(GradientLabel, AnEmptyTextLeavesTheWholeLabelClear) {
  TGradientLabel label;
  label.resize(120, 80);
  label.setText(QString());
  EXPECT_EQ(inkRows(label.Picture()).first, -1);
}

TEST(GradientLabel, WordWrapBreaksALongTextIntoLinesWithinTheWidth) {
  const QString text = QStringLiteral("ONE TWO THREE FOUR FIVE SIX SEVEN");
  auto paintedHeight = [&](bool wrap) {
    TGradientLabel label;
    label.resize(300, 600);
    label.setFont(bigBold());
    label.setWordWrap(wrap);
    label.setText(text);
    const InkRows rows = inkRows(label.Picture());
    return rows.last - rows.first;
  };
  const int oneLine = paintedHeight(false);
  ASSERT_GT(oneLine, 0);
  EXPECT_GT(paintedHeight(true), 2 * oneLine);
}

TEST(GradientLabel, ReportsPointerMovesWithoutAButtonAndClicksReleasedOverIt) {
  TGradientLabel label;
  label.resize(200, 100);
  QSignalSpy moves(&label, &TGradientLabel::MouseMove);
  QSignalSpy clicks(&label, &TGradientLabel::Click);

  QMouseEvent move(QEvent::MouseMove, QPointF(30, 40), label.mapToGlobal(QPointF(30, 40)), Qt::NoButton,
                   Qt::NoButton, Qt::ShiftModifier);
  QApplication::sendEvent(&label, &move);
  ASSERT_EQ(moves.size(), 1);
  EXPECT_EQ(moves.at(0).at(0).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
  EXPECT_EQ(moves.at(0).at(1).toInt(), 30);
  EXPECT_EQ(moves.at(0).at(2).toInt(), 40);

  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicks.size(), 1);
  // A press dragged off the label before its release is no click; nor is a right click.
  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(500, 10));
  QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicks.size(), 1);
}
