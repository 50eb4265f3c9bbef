// A song's cover picture is a stream of its own in FFmpeg's eyes; opening the song to play must not
// decode it, however many pixels it declares.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/audio/AudioLibrary.h"
#include "tests/platform/audio/support/NoSoundDeviceTest.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/PictureFixtures.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;

class AttachedPicture : public NoSoundDeviceTest {
 protected:
  QString writeSong(const QString& name, const QByteArray& tag) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(tag + fixtures::makeMp3(2));
    return path;
  }

  // Peak memory growth of making the song's channel, which opens and analyses the file.
  qint64 openGrowth(const QString& path, int64_t* length) {
    return fixtures::peakGrowthBytes([&] {
      const AudioHandle channel = AudioLibrary::createFileStream(path, 0);
      EXPECT_NE(channel, 0u) << path.toStdString();
      *length = AudioLibrary::length(channel);
      AudioLibrary::freeChannel(channel);
    });
  }

  QTemporaryDir folder_;
};

}  // namespace

TEST_F(AttachedPicture, AHugeCoverIsNotDecodedWhenTheSongIsOpenedToPlay) {
  const QByteArray huge = fixtures::makeSolidPng(16000);
  ASSERT_LT(huge.size(), 64 * 1024) << "the fixture is meant to be small on disk";
  const QString plain = writeSong(QStringLiteral("plain.mp3"), QByteArray());
  // The label does not decide: FFmpeg recognises a PNG by its bytes under either.
  const QString labelledPng = writeSong(QStringLiteral("png.mp3"), fixtures::makeId3PictureTag(huge, "image/png"));
  const QString labelledJpeg =
      writeSong(QStringLiteral("jpeg.mp3"), fixtures::makeId3PictureTag(huge, "image/jpeg"));

  int64_t plainLength = 0;
  const qint64 baseline = openGrowth(plain, &plainLength);
  if (baseline < 0) GTEST_SKIP() << "the peak of resident memory cannot be reset here";
  ASSERT_GT(plainLength, 0);
  for (const QString& song : {labelledPng, labelledJpeg}) {
    SCOPED_TRACE(song.toStdString());
    int64_t length = 0;
    const qint64 growth = openGrowth(song, &length);
    EXPECT_LT(growth, baseline + 50 * kMiB) << "grew by " << growth / kMiB << " MiB, plain " << baseline / kMiB;
    EXPECT_EQ(length, plainLength) << "the song still plays whole";
  }
}
