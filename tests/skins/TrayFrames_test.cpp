// The tray icon's frames the build drew: all there, small, see-through at
// the corners and each a picture of its own.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QList>

class TrayFramesTest : public ::testing::Test {
 protected:
  static constexpr int kFrames = 8;
};

TEST_F(TrayFramesTest, TheBuildDrewEightDistinctRoundFrames) {
  const QDir folder(QStringLiteral(QORVANE_TRAY_FRAMES));
  QList<QImage> frames;
  for (int index = 0; index < kFrames; ++index) {
    SCOPED_TRACE(index);
    const QImage picture(folder.filePath(QStringLiteral("Tray%1.png").arg(index)));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(32, 32));
    ASSERT_TRUE(picture.hasAlphaChannel());
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(16, 16)), 255);
    for (int earlier = 0; earlier < index; ++earlier) EXPECT_NE(frames[earlier], picture) << earlier;
    frames << picture;
  }
  EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Tray%1.png").arg(kFrames))));
}
