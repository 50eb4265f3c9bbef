// The icon reader of the skin archives: members of Icons.zip, a custom graphic
// in their place, and members that do not decode.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "mainwindow/skin/SkinArchives.h"
#include "platform/log/Log.h"
#include "tests/mainwindow/CustomGraphicsFlag.h"
#include "tests/support/SkinFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

TEST(SkinArchivesIcons, IconsComeFromTheArchiveOrTheirCustomGraphic) {
  struct Case {
    const char* name;
    bool custom;    // "____Use custom library graphics" on, with a file in the data folder
    QColor colour;  // invalid: a null image
    const char* logLine;
    int logCount;
  };
  const QString next = QStringLiteral("Icons/64x64/Next.png");
  const Case cases[] = {
      {"Icons/64x64/Next.png", false, Qt::green, " LoadImage : Image < Icons/64x64/Next.png > unzipped ", 1},
      {"Icons/64x64/Next.png", true, Qt::magenta, " LoadImage : Unzipping image", 0},
      {"Icons/64x64/Gone.png", false, QColor(),
       " LoadImage : ERROR Unable to unzip image < Icons/64x64/Gone.png > ", 1},
      // Every one of the three attempts fails on bytes that are no picture.
      {"Icons/64x64/Broken.png", false, QColor(), "Unable to free image stream < Icons/64x64/Broken.png > .",
       SkinArchives::kIconDecodeAttempts},
  };
  QTemporaryDir app;
  const QString icons = app.filePath(QStringLiteral("Icons.zip"));
  ASSERT_TRUE(writeZip(icons, {{next, solidPicture(Qt::green), {}},
                               {QStringLiteral("Icons/64x64/Broken.png"), QByteArray(300, 'x'), {}}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.custom ? " custom" : ""));
    ScopedSettings settings;
    Log::memory().clear();
    if (c.custom) {
      const QString file = settings.data.file(QString::fromLatin1(c.name));
      QDir().mkpath(QFileInfo(file).path());
      writeFileBytes(file, solidPicture(Qt::magenta));
    }
    const CustomGraphicsFlag custom(c.custom);
    SkinArchives archives(settings.data.path(), custom);
    ASSERT_TRUE(archives.OpenIcons(icons));
    const QImage image = archives.LoadIconImage(QString::fromLatin1(c.name));
    if (c.colour.isValid()) {
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(image.pixelColor(0, 0), c.colour);
    } else {
      EXPECT_TRUE(image.isNull());
    }
    EXPECT_EQ(Log::memory().toText().count(QString::fromLatin1(c.logLine)), c.logCount)
        << Log::memory().toText().toStdString();
  }
}

}  // namespace
