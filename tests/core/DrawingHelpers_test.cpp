#include "core/DrawingHelpers.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

namespace {

QImage canvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// Whether some pixel shows mostly red (or, with blue, mostly blue).
bool showsColour(const QImage& image, bool blue) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      const int mine = blue ? qBlue(p) : qRed(p);
      const int other = blue ? qRed(p) : qBlue(p);
      if (mine > 64 && mine > 2 * other) return true;
    }
  }
  return false;
}

}  // namespace

TEST(DrawingHelpers, FindsTheJpegEncoderOnly) {
  QByteArray format = "untouched";
  EXPECT_GE(FindImageEncoder(QStringLiteral("image/jpeg"), &format), 0);
  EXPECT_TRUE(QImageWriter::supportedImageFormats().contains(format));
  format = "untouched";
  EXPECT_EQ(FindImageEncoder(QStringLiteral("image/x-nothing"), &format), -1);
  EXPECT_EQ(format, QByteArray("untouched"));
  EXPECT_EQ(FindImageEncoder(QStringLiteral("IMAGE/JPEG"), nullptr), -1);
}

TEST(DrawingHelpers, ThumbnailIsExactlyTheSizeAskedOrNothing) {
  QTemporaryDir dir;
  QImage wide(300, 100, QImage::Format_RGB32);
  wide.fill(Qt::red);
  ASSERT_TRUE(wide.save(dir.filePath(QStringLiteral("wide.png"))));
  EXPECT_TRUE(SaveJpegThumbnail(dir.filePath(QStringLiteral("wide.png")),
                                dir.filePath(QStringLiteral("t.jpg")), 40, 40));
  const QImage thumb(dir.filePath(QStringLiteral("t.jpg")));
  EXPECT_EQ(thumb.size(), QSize(40, 40));

  EXPECT_FALSE(SaveJpegThumbnail(dir.filePath(QStringLiteral("none.png")),
                                 dir.filePath(QStringLiteral("n.jpg")), 40, 40));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("n.jpg"))));
  EXPECT_FALSE(SaveJpegThumbnail(dir.filePath(QStringLiteral("wide.png")),
                                 dir.filePath(QStringLiteral("no/dir/x.jpg")), 40, 40));
}

TEST(DrawingHelpers, RoundRectCornerBoxes) {
  const struct {
    int diameter;
    QRect rect;
    std::array<QRectF, 4> boxes;
  } cases[] = {
      {20,
       QRect(0, 0, 100, 40),
       {QRectF(0, 0, 20, 20), QRectF(78, 0, 21, 21), QRectF(78, 18, 21, 21), QRectF(0, 18, 21, 21)}},
      {10,
       QRect(0, 0, 100, 40),
       {QRectF(0, 0, 10, 10), QRectF(89, 0, 10, 10), QRectF(89, 29, 10, 10), QRectF(0, 29, 10, 10)}},
      // Wider than the rectangle is high: the height is the diameter (half-round ends).
      {60,
       QRect(5, 7, 100, 30),
       {QRectF(5, 7, 30, 30), QRectF(74, 7, 30, 30), QRectF(74, 6, 30, 30), QRectF(5, 6, 30, 30)}},
  };
  for (const auto& c : cases) {
    const auto boxes = RoundRectArcBoxes(c.diameter, c.rect);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(boxes[i], c.boxes[i]) << "diameter " << c.diameter << " corner " << i;
  }
}

TEST(DrawingHelpers, RoundRectIsFilledThenOutlined) {
  QImage image = canvas(100, 40);
  QPainter painter(&image);
  DrawRoundRect(painter, QBrush(QColor(0, 0, 255)), 2, QRect(0, 0, 100, 40), qRgb(255, 0, 0), 10);
  painter.end();
  EXPECT_EQ(image.pixel(50, 20), qRgb(0, 0, 255));  // inside: the brush
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);          // the rounded corner stays empty
  EXPECT_EQ(image.pixel(50, 0), qRgb(255, 0, 0));   // the edge: the pen over the fill
}

TEST(DrawingHelpers, BlitCopiesOnlyTheAskedAreaAndReplacesWhatWasThere) {
  QImage source = canvas(10, 10);
  source.fill(QColor(0, 255, 0, 128));
  QImage target(20, 20, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::white);
  QPainter painter(&target);
  BlitBitmapToDC(5, 5, 4, 30, source, painter);
  painter.end();
  EXPECT_EQ(target.pixel(5, 5), source.pixel(0, 0));  // replaced, not blended over white
  EXPECT_EQ(target.pixel(8, 14), source.pixel(0, 0));
  EXPECT_EQ(target.pixel(9, 5), qRgb(255, 255, 255));   // beyond the width
  EXPECT_EQ(target.pixel(5, 15), qRgb(255, 255, 255));  // beyond the picture
}

TEST(DrawingHelpers, OutlinedTextGlowsOnlyWithAGlowOfTwoOrMore) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(28);
  const QRgb glow = qRgb(255, 0, 0);
  const QRgb fill = qRgb(0, 0, 255);
  const struct {
    int glowSize;
    bool glows;
  } cases[] = {{0, false}, {1, false}, {2, true}, {4, true}};
  for (const auto& c : cases) {
    QImage image = canvas(160, 50);
    QPainter painter(&image);
    DrawOutlinedText(painter, QStringLiteral("HOME"), QBrush(QColor(fill)), c.glowSize, glow, font,
                     Qt::AlignCenter, QRectF(0, 0, 160, 50));
    painter.end();
    EXPECT_TRUE(showsColour(image, true)) << c.glowSize;
    EXPECT_EQ(showsColour(image, false), c.glows) << c.glowSize;
  }
}
