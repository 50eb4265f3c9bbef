// Reading a track of a disc image through the CD interface: the PCM of the right track in
// blocks of at most 20000 bytes, its length and position, and the codes of what cannot be read.

#include <gtest/gtest.h>

#include <QtEndian>

#include "platform/cd/CdDrives.h"
#include "tests/cd/CueImage.h"
#include "tests/support/TestEnvironment.h"

// Writes disc images of tones into the fixture's data folder, names them in an environment
// variable and opens their tracks through the drives created from it. One test reads a track to
// its end and recognises its tone, one goes through the refusals of OpenTrack, and one shortens
// the image under an open reader. The variable is set before the drives are created, and it stays
// a fixture member so that it outlasts the helper that sets it.
class TrackReaderTest : public ::testing::Test {
 protected:
  std::unique_ptr<CdDrives> drivesOf(const QStringList& images) {
    images_.Set(images.join(QLatin1Char(':')).toUtf8().constData());
    std::unique_ptr<CdDrives> drives = CreateCdDrives();
    drives->DriveNames();
    return drives;
  }
  ScopedDataDir data;

 private:
  ScopedEnvironmentValue images_{"QORVANE_CD_IMAGES"};
};

TEST_F(TrackReaderTest, ATrackReadsWholeInBlocksOfAtMost20000Bytes) {
  auto drives = drivesOf({cueimage::writeToneDisc(data.path(), 3, 1)});
  // Starts as Other, so the None expected below must have been written by OpenTrack.
  CdReadError error = CdReadError::Other;
  std::unique_ptr<CdTrackReader> reader = drives->OpenTrack(0, 2, error);
  ASSERT_TRUE(reader);
  EXPECT_EQ(error, CdReadError::None);
  const qint64 trackBytes = 75 * cueimage::kSectorBytes;
  EXPECT_EQ(reader->Length(), trackBytes);
  QByteArray pcm;
  // Larger than the block limit, so it is the reader and not the buffer that caps each read.
  QByteArray block(30000, Qt::Uninitialized);
  while (reader->IsActive()) {
    const int bytes = reader->Read(block.data(), int(block.size()));
    ASSERT_GT(bytes, 0);
    ASSERT_LE(bytes, CdTrackReader::kMaxReadBytes);
    pcm.append(block.constData(), bytes);
    EXPECT_EQ(reader->Position(), pcm.size());
  }
  EXPECT_EQ(pcm.size(), trackBytes);
  EXPECT_EQ(reader->Read(block.data(), int(block.size())), 0);
  // Track 2's tone, not its neighbours': 440 Hz is 100.2 samples a period.
  int crossings = 0;
  // Steps one stereo frame of two 16-bit samples and compares the signs of the first channel. The
  // track lasts one second, so 440 Hz gives about 880 sign changes, and half of them is the
  // frequency.
  for (qsizetype i = 4; i < pcm.size(); i += 4)
    if ((qFromLittleEndian<qint16>(pcm.constData() + i - 4) < 0) != (qFromLittleEndian<qint16>(pcm.constData() + i) < 0))
      ++crossings;
  EXPECT_NEAR(crossings / 2.0, cueimage::toneOf(2), cueimage::toneOf(2) * 0.02);
}

TEST_F(TrackReaderTest, WhatCannotBeReadSaysWhy) {
  auto drives = drivesOf({cueimage::writeToneDisc(data.path(), 2, 1, 2)});
  const struct {
    const char* what;
    int drive;
    int track;
    CdReadError error;
  } cases[] = {
      {"data track", 0, 2, CdReadError::NotAudio},   {"track 0", 0, 0, CdReadError::InvalidTrack},
      {"track 3", 0, 3, CdReadError::InvalidTrack},  {"drive 1", 1, 1, CdReadError::InvalidDrive},
      {"drive -1", -1, 1, CdReadError::InvalidDrive},
  };
  for (const auto& row : cases) {
    CdReadError error = CdReadError::None;
    EXPECT_FALSE(drives->OpenTrack(row.drive, row.track, error)) << row.what;
    EXPECT_EQ(error, row.error) << row.what;
  }
  CdReadError error = CdReadError::None;
  std::unique_ptr<CdTrackReader> first = drives->OpenTrack(0, 1, error);
  ASSERT_TRUE(first);
  EXPECT_FALSE(drives->OpenTrack(0, 1, error));
  EXPECT_EQ(error, CdReadError::DriveBusy);
  first.reset();
  // The reader returned here is a temporary that dies with this statement, so the drive is free
  // again and the refusal after the door opens is NoDisc, not DriveBusy.
  EXPECT_TRUE(drives->OpenTrack(0, 1, error)) << "free again once the reader is gone";
  drives->Door(0, CdDoorAction::Open);
  EXPECT_FALSE(drives->OpenTrack(0, 1, error));
  EXPECT_EQ(error, CdReadError::NoDisc);
}

TEST_F(TrackReaderTest, ADiscCutShortGivesNoBytesWhereItEnds) {
  const QString cue = cueimage::writeToneDisc(data.path(), 5, 2);
  auto drives = drivesOf({cue});
  CdReadError error = CdReadError::None;
  std::unique_ptr<CdTrackReader> reader = drives->OpenTrack(0, 4, error);
  ASSERT_TRUE(reader);
  QFile bin(data.file(QStringLiteral("tones.bin")));
  const qint64 trackBytes = 150 * cueimage::kSectorBytes;
  // Cut only after the track was opened: three whole tracks stay, and track 4 ends halfway.
  ASSERT_TRUE(bin.resize(3 * trackBytes + trackBytes / 2));
  QByteArray block(CdTrackReader::kMaxReadBytes, Qt::Uninitialized);
  qint64 read = 0;
  for (int bytes; (bytes = reader->Read(block.data(), int(block.size()))) > 0;) read += bytes;
  EXPECT_LT(read, trackBytes) << read;
  // The block that meets the cut may be lost whole, so up to one block less than half the track is
  // accepted.
  EXPECT_GE(read, trackBytes / 2 - CdTrackReader::kMaxReadBytes);
  EXPECT_FALSE(reader->IsActive());
}
