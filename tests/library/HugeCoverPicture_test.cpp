// A picture that declares 16,000 x 16,000 pixels in a few kilobytes, embedded
// in a song or lying beside it as its folder cover: reading the song for the
// library scan leaves it undecoded, and a cover look-up gets a picture within
// the pixel cap or none, never the whole of it, and within the time a cover
// may take.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <limits>

#include "core/CappedImage.h"
#include "core/CompanionFolderCache.h"
#include "core/ProcessValues.h"
#include "library/EmbeddedCover.h"
#include "library/TCoverHandler.h"
#include "tests/library/TagTestFiles.h"
#include "tests/support/PictureFixtures.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kAllowedGrowth = 50 * kMiB;
// A refused cover costs the lists no more than this; decoding a picture over
// the cap (or reading it scaled) takes near a second.
constexpr qint64 kRefusalLimitMs = 200;
constexpr int kTimedRounds = 3;

class HugeCoverPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    previousAppDir_ = APPDIR;
    APPDIR = appDir_.path();
    CompanionFolderCache::ResetForTest();
  }
  void TearDown() override {
    APPDIR = previousAppDir_;
    CompanionFolderCache::ResetForTest();
  }

  QString song(const QString& relative, const QByteArray& tag) {
    return music_.bytes(relative, tag + fixtures::makeMp3(2));
  }
  TSongPtr songAt(const QString& path) {
    return std::make_shared<TSong>(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("B"), path,
                                   QString(), QString(), QString(), QStringLiteral("Rock"), 0, 0);
  }

  ScopedDataDir data_;
  QTemporaryDir appDir_;
  QString previousAppDir_;
  MusicFolder music_;
  const QByteArray huge_ = fixtures::makeSolidPng(16000);
};

}  // namespace

TEST_F(HugeCoverPicture, TheScanReadsTheSongWithoutDecodingItsPicture) {
  ASSERT_LT(huge_.size(), kMaxEmbeddedCoverBytes) << "within the embedded pictures' byte limit";
  const QString plain = song(QStringLiteral("Plain/a.mp3"), QByteArray());
  const QString pictured = song(QStringLiteral("Pictured/a.mp3"), fixtures::makeId3PictureTag(huge_, "image/png"));
  const SongFileContext context = music_.context();

  TSongPtr plainSong, picturedSong;
  const qint64 baseline = fixtures::peakGrowthBytes(
      [&] { plainSong = CreateSongFromFile(plain, QStringLiteral("0"), QString(), context); });
  if (baseline < 0) GTEST_SKIP() << "the peak of resident memory cannot be reset here";
  const qint64 growth = fixtures::peakGrowthBytes(
      [&] { picturedSong = CreateSongFromFile(pictured, QStringLiteral("0"), QString(), context); });
  EXPECT_LT(growth, baseline + kAllowedGrowth) << "grew by " << growth / kMiB << " MiB";
  ASSERT_TRUE(plainSong && picturedSong);
  EXPECT_EQ(picturedSong->GetDuration(), plainSong->GetDuration());
}

TEST_F(HugeCoverPicture, ACoverLookupGetsAPictureWithinTheCapOrNone) {
  const struct {
    const char* name;
    bool embedded;  // else the folder's cover file
  } cases[] = {{"embedded", true}, {"folder cover", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString album = QString::fromUtf8(c.name);
    const QString path =
        song(album + QStringLiteral("/a.mp3"), c.embedded ? fixtures::makeId3PictureTag(huge_, "image/png") : "");
    if (!c.embedded) music_.bytes(album + QStringLiteral("/folder.jpg"), huge_);
    TCoverHandler covers;
    covers.SetEmbeddedCoversShown(true);
    const TSongPtr s = songAt(path);
    QImage bitmap, rendered;
    const qint64 growth = fixtures::peakGrowthBytes([&] {
      covers.Lock();
      bitmap = covers.GetCoverAsBitmap(s);
      rendered = covers.GetCover(s, 64);
      covers.Unlock();
    });
    EXPECT_LE(bitmap.width(), kMaxCoverSide);
    EXPECT_LE(bitmap.height(), kMaxCoverSide);
    EXPECT_EQ(rendered.size(), QSize(64, 64));
    EXPECT_FALSE(s->CoverCached) << "a PNG over the cap is refused";
    if (growth >= 0) EXPECT_LT(growth, kAllowedGrowth) << "grew by " << growth / kMiB << " MiB";
  }
}

// The refusal is what keeps a look-up quick: an embedded PNG just over the
// cap is one the image reader would decode whole (near a second), a huge one
// it would read scaled. (A folder cover is read as a JPEG, which refuses PNG
// bytes before decoding anything, so it is not timed here.) The quickest of a
// few fresh look-ups is timed, so a busy machine does not decide the result.
TEST_F(HugeCoverPicture, ARefusedCoverIsDoneWithWithinTheDecodeLimit) {
  const struct {
    const char* name;
    int side;
  } cases[] = {{"huge", 16000}, {"just over the cap", kMaxCoverSide + 904}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray picture = fixtures::makeSolidPng(c.side);
    const QString path = song(QString::fromUtf8(c.name) + QStringLiteral("/a.mp3"),
                              fixtures::makeId3PictureTag(picture, "image/png"));
    qint64 quickestMs = std::numeric_limits<qint64>::max();
    for (int round = 0; round < kTimedRounds; ++round) {
      // Nothing remembered from the round before: each look-up reads and refuses the picture.
      CompanionFolderCache::ResetForTest();
      TCoverHandler covers;
      covers.SetEmbeddedCoversShown(true);
      const TSongPtr s = songAt(path);
      QElapsedTimer clock;
      clock.start();
      // The two ways the lists ask: the picture as it is, and drawn at a row's size.
      covers.Lock();
      const QImage bitmap = covers.GetCoverAsBitmap(s);
      const QImage rendered = covers.GetCover(s, 64);
      covers.Unlock();
      quickestMs = std::min(quickestMs, clock.elapsed());
      EXPECT_TRUE(bitmap.isNull() || bitmap.width() <= kMaxCoverSide);
      EXPECT_EQ(rendered.size(), QSize(64, 64));
      EXPECT_FALSE(s->CoverCached) << "a PNG over the cap is refused";
    }
    EXPECT_LT(quickestMs, kRefusalLimitMs);
  }
}
