/*
 * Puts cover pictures into music files, reads them back and checks what is stored, refused and
 * logged. Covers go in either through SetEmbeddedCover, the path under test, or through embedRaw,
 * which writes bytes straight into the tag so that GetEmbeddedCover can meet pictures the setter
 * would not produce. The log is emptied before each test because many checks look for a message in
 * it. The last test compares the process's peak memory with its level before each decode, which
 * works only where the kernel lets that peak be reset.
 */
#include "library/EmbeddedCover.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>
#include <functional>

#include "core/CappedImage.h"
#include "core/DrawingHelpers.h"
#include "platform/tags/TagFile.h"
#include "tests/library/TagTestFiles.h"

namespace {

class EmbeddedCoverTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }

  TSongPtr songAt(const QString& path) {
    return std::make_shared<TSong>(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("B"), path,
                                   QString(), QString(), QString(), QStringLiteral("Rock"), 0, 0);
  }
  // Embeds raw picture bytes, as another tagging program might have.
  void embedRaw(const QString& path, const QByteArray& bytes) {
    // A failed ASSERT returns from this helper only. The calling test is marked as failed but runs
    // on.
    TagFile tags(path);
    ASSERT_TRUE(tags.setFrontCover(bytes));
    ASSERT_TRUE(tags.save());
  }
  // Red grows with x and green with y, in whole numbers. At 120 x 80 the last pixel has red 119 *
  // 255 / 120 = 252 and green 79 * 255 / 80 = 251.
  static QImage gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
    }
    return image;
  }
  static QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
  }

  // SetEmbeddedCover leaves its ripCover.jpg in this folder, where the tests look for it.
  ScopedDataDir data;
  MusicFolder music;
};

TEST_F(EmbeddedCoverTest, CoverIsEmbeddedReadBackAndRemovedInMp3Files) {
  const TSongPtr song = songAt(music.song(QStringLiteral("A/B/x.mp3")));
  const QImage cover = gradient(120, 80);
  ASSERT_TRUE(SetEmbeddedCover(song.get(), &cover));
  EXPECT_TRUE(QFileInfo::exists(data.file(QStringLiteral("ripCover.jpg"))));

  QImage read;
  ASSERT_TRUE(GetEmbeddedCover(song.get(), read));
  EXPECT_EQ(read.size(), cover.size());
  const QRgb corner = read.pixel(119, 79);  // JPEG is lossy: near, not equal
  EXPECT_NEAR(qRed(corner), 252, 12);
  EXPECT_NEAR(qGreen(corner), 252, 12);

  // A null picture means removal. The size of 0 checked below shows that the bytes are gone from
  // the tag, not merely that they no longer decode.
  ASSERT_TRUE(SetEmbeddedCover(song.get(), nullptr));
  EXPECT_FALSE(GetEmbeddedCover(song.get(), read));
  EXPECT_EQ(TagFile(song->GetFileName()).frontCoverSize(), 0u);
}

TEST_F(EmbeddedCoverTest, OtherFileTypesAreLeftAlone) {
  const QImage cover = gradient(16, 16);
  for (const char* name : {"A/B/y.flac", "A/B/z.ogg"}) {
    const QString path = music.song(QString::fromLatin1(name));
    // The whole file is compared, so a rewrite of the tags would show even if the call reported
    // failure.
    const QByteArray before = readFileBytes(path);
    const TSongPtr song = songAt(path);
    EXPECT_FALSE(SetEmbeddedCover(song.get(), &cover));
    QImage read;
    EXPECT_FALSE(GetEmbeddedCover(song.get(), read));
    EXPECT_EQ(readFileBytes(path), before);
  }
  // A null song must give false as well, without being dereferenced.
  QImage read;
  EXPECT_FALSE(GetEmbeddedCover(nullptr, read));
}

TEST_F(EmbeddedCoverTest, EmbeddedPicturesAreCheckedBeforeTheyAreDecoded) {
  const QImage small = gradient(8, 6);
  // The length is passed because the data contains zero bytes. Without it the array would end at
  // the first of them.
  QByteArray gif(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
      "\x00\x00\x00\x00\x01"
      "\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
      43);
  struct Case {
    const char* name;
    QByteArray bytes;
    bool decoded;
    const char* logged;  // "" when nothing needs saying
  };
  const Case cases[] = {
      {"png", encoded(small, "PNG"), true, ""},
      {"jpeg", encoded(small, "JPG"), true, ""},
      {"gif", gif, true, ""},
      {"one byte", QByteArray("\xFF", 1), false, ""},
      {"two bytes of a gif", QByteArray("GI"), false, "Unknown format"},
      {"three bytes of a png", QByteArray("\x89PN", 3), false, "Unknown format"},
      {"bmp", encoded(small, "BMP"), false, "Unknown format"},
      {"broken jpeg", QByteArray("\xFF\xD8 this is not a picture", 25), false,
       "Unable to load jpg cover art"},
      {"broken png", QByteArray("\x89PNG not really", 15), false, "Unable to load png cover art"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases expect the same "Unknown format", so a line left by an earlier case would
    // satisfy a later one.
    Log::memory().clear();
    const QString path = music.song(QStringLiteral("A/B/%1.mp3").arg(QString::fromLatin1(c.name)));
    embedRaw(path, c.bytes);
    QImage read;
    EXPECT_EQ(GetEmbeddedCover(songAt(path).get(), read), c.decoded);
    // A refused picture must leave the image null, so callers never see a half-decoded one.
    EXPECT_EQ(read.isNull(), !c.decoded);
    // An empty text skips the check. It does not demand that the log stays empty.
    if (*c.logged) {
      EXPECT_TRUE(LogContains(QString::fromLatin1(c.logged)));
    }
  }
}

TEST_F(EmbeddedCoverTest, OversizedPicturesAreNeitherDecodedNorEmbedded) {
  // A stored picture of 250,000 bytes: announced, then refused.
  const QString path = music.song(QStringLiteral("A/B/big.mp3"));
  // The first two bytes are those of the "broken jpeg" case above, which got as far as the JPEG
  // decoder. The refusal expected here is therefore about size and not about an unknown format.
  QByteArray huge(250000, 'x');
  huge[0] = char(0xFF);
  huge[1] = char(0xD8);
  embedRaw(path, huge);
  QImage read;
  EXPECT_FALSE(GetEmbeddedCover(songAt(path).get(), read));
  EXPECT_TRUE(
      LogContains(QStringLiteral("Picture available! File <") + path + QStringLiteral(">, Size <250000>")));
  EXPECT_TRUE(LogContains(QStringLiteral("Cover too large, ignored. File=") + path));

  // A picture whose JPEG form exceeds 2,000,000 bytes: kept in ripCover.jpg only.
  QImage noise(1700, 1700, QImage::Format_RGB32);
  // The fixed seed gives the same noise on every run. Noise hardly compresses, which is what
  // pushes the JPEG of 1700 x 1700 pixels over the limit.
  QRandomGenerator random(7);
  for (int y = 0; y < noise.height(); ++y) {
    auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
    // Format_RGB32 expects the top byte of each pixel to be 0xFF, so it is set over the random
    // bits.
    for (int x = 0; x < noise.width(); ++x) line[x] = random.generate() | 0xFF000000u;
  }
  const QString other = music.song(QStringLiteral("A/B/other.mp3"));
  // The file holds a small cover beforehand, so the byte comparison also proves that a refused
  // cover does not remove the old one.
  embedRaw(other, encoded(gradient(4, 4), "JPG"));
  const QByteArray before = readFileBytes(other);
  EXPECT_FALSE(SetEmbeddedCover(songAt(other).get(), &noise));
  EXPECT_TRUE(LogContains(QStringLiteral("Unable to store too large cover for file <") + other +
                          QStringLiteral(">")));
  EXPECT_EQ(readFileBytes(other), before);
  EXPECT_GT(QFileInfo(data.file(QStringLiteral("ripCover.jpg"))).size(), kMaxJpegBytes);

  QByteArray buffer("untouched");
  // Too large a result gives -1 and leaves the buffer as it was. On success the buffer is replaced
  // and its size returned, as the next call shows.
  EXPECT_EQ(JpegToBuffer(noise, buffer), -1);
  EXPECT_EQ(buffer, QByteArray("untouched"));
  const int n = JpegToBuffer(gradient(270, 270), buffer);
  EXPECT_GT(n, 0);
  EXPECT_EQ(buffer.size(), n);
  EXPECT_TRUE(buffer.startsWith("\xFF\xD8"));
}

}  // namespace

namespace {
// Kilobytes of a field of /proc/self/status ("VmRSS:", "VmHWM:").
long statusKib(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    // The field name includes its colon. From "VmRSS:   1234 kB" the cut leaves "1234 kB" after
    // trimming, and the first word becomes 1234.
    if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
  }
  // Reached when no line starts with the field. An unreadable status file gives the same -1.
  return -1;
}
// Starts a new peak of resident memory from what the process holds now.
bool resetPeakMemory() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}
// A flat picture of 5500 x 5500 pixels: a file of some tens of kilobytes that
// decodes to 121 MB when nothing bounds it.
QByteArray hugeFlatPicture(const char* format) {
  // While it is built here the picture takes 5500 * 5500 * 3 bytes, about 91 MB. That peak does
  // not count, since each case resets the peak after its file is written.
  QImage image(5500, 5500, QImage::Format_RGB888);
  image.fill(QColor(40, 120, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}
}  // namespace

TEST_F(EmbeddedCoverTest, HugeDeclaredPicturesAreDecodedWithinAPixelCap) {
  if (!resetPeakMemory()) GTEST_SKIP() << "the kernel does not let the peak of resident memory be reset";
  const QByteArray png = hugeFlatPicture("png");
  const QByteArray jpeg = hugeFlatPicture("jpg");
  ASSERT_LT(png.size(), kMaxEmbeddedCoverBytes);  // small enough to be embedded and read
  struct Case {
    const char* name;
    std::function<bool()> decode;
  } cases[] = {
      {"PNG embedded in an mp3",
       [&] {
         const TSongPtr song = songAt(music.song(QStringLiteral("A/B/x.mp3")));
         embedRaw(song->GetFileName(), png);
         // The reset comes after embedding, so that the memory used for writing the tag is not
         // charged to the decode. A failed reset fails the case, as the peak would then mean
         // nothing.
         if (!resetPeakMemory()) return false;
         // Refused whole: a PNG cannot be decoded small.
         QImage read;
         return !GetEmbeddedCover(song.get(), read) &&
                LogContains(QStringLiteral("Picture too large, ignored <") + song->GetFileName() +
                            QStringLiteral(">: 5500 x 5500 pixels"));
       }},
      {"PNG folder cover",
       [&] {
         const QString cover = music.bytes(QStringLiteral("P/folder.png"), png);
         if (!resetPeakMemory()) return false;
         return !SaveJpegThumbnail(cover, music.path(QStringLiteral("P/thumb.jpg")), 150, 150);
       }},
      {"JPEG folder cover, scaled while decoded",
       [&] {
         const QString cover = music.bytes(QStringLiteral("J/folder.jpg"), jpeg);
         if (!resetPeakMemory()) return false;
         const QString thumb = music.path(QStringLiteral("J/thumb.jpg"));
         // Unlike the PNG, this cover must succeed, and the thumbnail is read back to prove that
         // it has the requested size.
         return SaveJpegThumbnail(cover, thumb, 150, 150) && QImage(thumb).size() == QSize(150, 150);
       }},
  };
  for (const Case& c : cases) {
    // Taken before the case runs, so memory it still holds from preparing its file counts as added
    // too.
    const long before = statusKib("VmRSS:");
    ASSERT_TRUE(c.decode()) << c.name;
    const long added = statusKib("VmHWM:") - before;
    // A full decode at four bytes a pixel needs 121,000,000 bytes, about 118,164 KiB, and would
    // break this limit of 102,400 KiB.
    EXPECT_LT(added, 100 * 1024) << c.name << ": " << added << " KiB";
  }
}
