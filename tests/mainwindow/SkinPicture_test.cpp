// Skin pictures decoded no larger than the screen, from the archive or from a
// custom graphic in the data folder.
#include "mainwindow/skin/SkinPicture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/FileSizeCaps.h"
#include "mainwindow/skin/SkinArchives.h"
#include "platform/log/Log.h"
#include "tests/mainwindow/CustomGraphicsFlag.h"
#include "tests/support/SkinFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Every expected size below follows from this 8:5 bound: a picture of the same shape fills it
// exactly, while another shape is held by whichever side runs out first.
const QSize kScreen(320, 200);

// One encoded picture and what decoding it against kScreen must give, both as an image and in the
// log.
struct PictureCase {
  const char* format;
  QSize declared;
  QSize decoded;       // null: refused
  const char* logged;  // the one line about its size, null when none
};

TEST(SkinPictureBadInput, PicturesLargerThanTheScreenAreScaledDownWhileDecoded) {
  // The longer side relative to the screen sets the scale and the fraction left over is dropped.
  // 321 x 200 shrinks by 320/321, which leaves 199.4 rows, so 199. 320 x 201 shrinks by 200/201,
  // which leaves 318.4 columns, so 318. 8000 x 40 would leave 1.6 rows and comes out as 1, not 2.
  const PictureCase cases[] = {
      {"PNG", QSize(320, 200), QSize(320, 200), nullptr},
      {"PNG", QSize(319, 199), QSize(319, 199), nullptr},
      {"PNG", QSize(321, 200), QSize(320, 199),
       "<p>: 321 x 200 pixels scaled down to 320 x 199 to fit the screen"},
      {"PNG", QSize(320, 201), QSize(318, 200),
       "<p>: 320 x 201 pixels scaled down to 318 x 200 to fit the screen"},
      {"JPG", QSize(640, 400), QSize(320, 200),
       "<p>: 640 x 400 pixels scaled down to 320 x 200 to fit the screen"},
      {"JPG", QSize(8000, 40), QSize(320, 1),
       "<p>: 8000 x 40 pixels scaled down to 320 x 1 to fit the screen"},
      // Beyond what any decode may cost: refused, not scaled.
      {"PNG", QSize(kMaxCoverSide + 1, 10), QSize(), "Picture too large, ignored <p>"},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.declared.width()) + "x" +
                 std::to_string(c.declared.height()));
    const QByteArray bytes = solidPicture(Qt::darkGreen, c.format, c.declared);
    // Emptied after the picture is made, so the checks below see only what this decode logs.
    Log::memory().clear();
    const QImage image = DecodeSkinPicture(bytes, c.format, kScreen, QStringLiteral("p"));
    // A default QSize is -1 x -1 and therefore not valid, which is how a row asks for a null
    // image.
    if (c.decoded.isValid()) {
      EXPECT_EQ(image.size(), c.decoded);
    } else {
      EXPECT_TRUE(image.isNull());
    }
    const QString log = Log::memory().toText();
    if (c.logged) {
      // Exactly one mention of the name, so a repeated line fails as well as a missing one.
      EXPECT_EQ(log.count(QStringLiteral("<p>")), 1) << log.toStdString();
      EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged))) << log.toStdString();
    } else {
      EXPECT_TRUE(log.isEmpty()) << log.toStdString();
    }
  }
}

// The archives' readers hand every picture through the same bound, and read a
// custom graphic only when it is a regular file within the picture cap.
class SkinArchivesBadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::memory().clear();
    // The 800 x 500 background has the screen's shape and comes down to 320 x 200. The overlay in
    // the archive is red, so that a magenta custom graphic can be told from it by colour.
    ASSERT_TRUE(writeZip(app_.filePath(QStringLiteral("skins/A.zip")),
                         {{QStringLiteral("BackGround.png"), solidPicture(Qt::blue, "PNG", QSize(800, 500))},
                          {QStringLiteral("LibraryGraphics/Overlay.png"), solidPicture(Qt::red)}}));
    ASSERT_TRUE(writeZip(
        app_.filePath(QStringLiteral("Icons.zip")),
        {{QStringLiteral("Icons/64x64/Help.png"), solidPicture(Qt::yellow, "PNG", QSize(1000, 1000))}}));
    archives_ = std::make_unique<SkinArchives>(settings_.data.path(), customOn_);
    ASSERT_TRUE(archives_->OpenSkin(app_.filePath(QStringLiteral("skins/A.zip"))));
    ASSERT_TRUE(archives_->OpenIcons(app_.filePath(QStringLiteral("Icons.zip"))));
    archives_->SetPictureBound(kScreen);
    // Only the folder is made here. Each test puts its own file in it, so a read before that gets
    // the archive's member.
    QDir(settings_.data.path()).mkpath(QStringLiteral("LibraryGraphics"));
  }
  // The path under the data folder repeats the member's name in the archive, which is what pairs
  // the two.
  QString custom() const { return settings_.data.file(QStringLiteral("LibraryGraphics/Overlay.png")); }

  ScopedSettings settings_;
  QTemporaryDir app_;
  const CustomGraphicsFlag customOn_{true};
  // Declared last and so destroyed first, while the settings folder and the flag it was built with
  // still exist.
  std::unique_ptr<SkinArchives> archives_;
};

TEST_F(SkinArchivesBadInput, EveryReaderDecodesWithinTheScreen) {
  QImage picture;
  ASSERT_TRUE(archives_->LoadImage(QStringLiteral("BackGround.png"), picture));
  EXPECT_EQ(picture.size(), QSize(320, 200));
  EXPECT_EQ(archives_->LoadImage(QStringLiteral("BackGround.png")).size(), QSize(320, 200));
  EXPECT_EQ(archives_->LoadIconImage(QStringLiteral("Icons/64x64/Help.png")).size(), QSize(200, 200));
  // From here the overlay's name leads to this 400 x 400 file. A square is held by the screen's
  // 200 rows, hence 200 x 200.
  writeFileBytes(custom(), solidPicture(Qt::magenta, "PNG", QSize(400, 400)));
  EXPECT_EQ(archives_->LoadImage(QStringLiteral("LibraryGraphics/Overlay.png")).size(), QSize(200, 200));
}

struct CustomCase {
  const char* label;
  qint64 size;    // of the file at the custom graphic's place; -1 a pipe, -2 a folder
  QColor colour;  // invalid: a null image
  bool logged;
};

TEST_F(SkinArchivesBadInput, CustomGraphicsAreRegularFilesWithinThePictureCap) {
  // Magenta means the custom file was read, red that the archive's member took its place. A file
  // over the cap gives no picture at all, while a pipe or a folder falls back to the archive; all
  // three refusals are logged. The cap itself is still allowed.
  const CustomCase cases[] = {
      {"at the cap", FileSizeCaps::kPicture, Qt::magenta, false},
      {"over the cap", FileSizeCaps::kPicture + 1, QColor(), true},
      {"a pipe", -1, Qt::red, true},
      {"a folder", -2, Qt::red, true},
  };
  for (const CustomCase& c : cases) {
    SCOPED_TRACE(c.label);
    // QFile::remove takes away a file or a pipe but not a folder, so both calls are needed to
    // clear what the row before left.
    QFile::remove(custom());
    QDir(custom()).removeRecursively();
    if (c.size == -1) {
      // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the
      // test.
      ASSERT_EQ(::mkfifo(QFile::encodeName(custom()).constData(), 0600), 0);
    } else if (c.size == -2) {
      ASSERT_TRUE(QDir().mkpath(custom()));
    } else {
      // A small picture padded to the size asked: decoders stop at its end.
      QByteArray bytes = solidPicture(Qt::magenta);
      bytes.append(QByteArray(c.size - bytes.size(), '\0'));
      writeFileBytes(custom(), bytes);
    }
    Log::memory().clear();
    const QImage image = archives_->LoadImage(QStringLiteral("LibraryGraphics/Overlay.png"));
    if (c.colour.isValid()) {
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(image.pixelColor(0, 0), c.colour);
    } else {
      EXPECT_TRUE(image.isNull());
    }
    EXPECT_EQ(Log::memory().toText().contains(QStringLiteral("custom graphic refused")), c.logged)
        << Log::memory().toText().toStdString();
    // What was there is left as it was.
    EXPECT_TRUE(QFileInfo::exists(custom()));
    // The negative sizes only mark a pipe or a folder, so there is no length to compare for them.
    if (c.size >= 0) {
      EXPECT_EQ(QFileInfo(custom()).size(), c.size);
    }
  }
  QFile::remove(custom());
  QDir(custom()).removeRecursively();
}

}  // namespace
