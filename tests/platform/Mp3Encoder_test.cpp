// The ripper's MP3 encoder: the arguments and WAV header it hands lame, a real
// encode whose tags read back whole (quotes, a leading dash, Japanese), the
// child's niceness, an encoder that dies early and one that is not there.

#include "platform/process/Mp3Encoder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>

#include "platform/tags/TagFile.h"
#include "tests/support/ShellScript.h"

namespace {

// Interleaved 16-bit stereo of a tone.
QByteArray tone(double seconds, double hz) {
  // A frame is one 16-bit sample for each of two channels, 4 bytes. One second at 44,100 frames
  // makes 176,400 bytes.
  const int frames = int(seconds * Mp3Encoder::kSampleRate);
  QByteArray pcm(frames * 4, '\0');
  auto* samples = reinterpret_cast<qint16*>(pcm.data());
  for (int i = 0; i < frames; ++i) {
    // The peak of 12000 stays well inside the 16-bit range, so the cast cannot overflow.
    const auto value = qint16(12000 * std::sin(2 * M_PI * hz * i / Mp3Encoder::kSampleRate));
    samples[2 * i] = samples[2 * i + 1] = value;
  }
  return pcm;
}

QString script(const QTemporaryDir& folder, const QString& name, const QByteArray& body) {
  return WriteShellScript(folder.filePath(name), body);
}

}  // namespace

// Each value is an argument of its own, so quotes need no escaping and the artist "-b 8" stays the
// value of --ta. The empty genre is still passed, or --tg would take the next option as its value.
// The lone dash before the path makes lame read from standard input.
TEST(Mp3Encoder, ArgumentsCarryEveryTagAsItIs) {
  const Mp3Encoder::Tags tags{QStringLiteral("A \"quoted\" title"),
                              QStringLiteral("-b 8"),
                              QStringLiteral("アルバム"),
                              QString(),
                              QStringLiteral("2004"),
                              QStringLiteral("4")};
  // No comment: lame's comment frame is malformed, the ripper writes it through TagLib.
  EXPECT_EQ(Mp3Encoder::Arguments(192, tags, QStringLiteral("/m/a b.mp3")),
            (QStringList{"-b", "192", "--add-id3v2", "--tt", "A \"quoted\" title", "--ta", "-b 8", "--tl",
                         "アルバム", "--tg", "", "--ty", "2004", "--tn", "4", "-", "/m/a b.mp3"}));
  const int niceness[] = {19, 10, 0, 0, 0};
  for (int row = 0; row < 5; ++row) EXPECT_EQ(Mp3Encoder::NicenessOfPriority(row), niceness[row]) << row;
}

TEST(Mp3Encoder, TheWavHeaderDescribesTheTrack) {
  const QByteArray header = Mp3Encoder::WavHeader(176400);
  ASSERT_EQ(header.size(), 44);
  EXPECT_EQ(header.left(4), "RIFF");
  // The RIFF size leaves out its own tag and size field: of the 44 header bytes 36 count, plus the
  // data.
  EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 4), 36u + 176400u);
  EXPECT_EQ(header.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 22), 2);
  EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 24), 44100u);
  // Bytes per second: 44,100 frames of 4 bytes. It equals the data size below only because the
  // track lasts one second.
  EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 28), 176400u);
  EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 34), 16);
  EXPECT_EQ(header.mid(36, 4), "data");
  EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 40), 176400u);
}

TEST(Mp3Encoder, LameWritesTheFileWithItsTagsWhole) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Café Ωmega.mp3"));
  const QByteArray pcm = tone(1.0, 440);
  const Mp3Encoder::Tags tags{QStringLiteral("Café Ωmega \"live\""),
                              QStringLiteral("-b 8"),
                              QStringLiteral("夜の街"),
                              QStringLiteral("Rock"),
                              QStringLiteral("2004"),
                              QStringLiteral("5")};
  Mp3Encoder encoder;
  ASSERT_TRUE(encoder.Start(Mp3Encoder::Arguments(128, tags, path), pcm.size(), 0));
  // Feeds the track in pieces, as a ripper would: eight of 20,000 bytes and a last one of 16,400,
  // since mid stops at the end of the data.
  for (qsizetype at = 0; at < pcm.size(); at += 20000) ASSERT_TRUE(encoder.Write(pcm.mid(at, 20000)));
  // The file and the exit code are looked at only after Stop, when the input is closed and the
  // encoder has finished.
  encoder.Stop();
  EXPECT_EQ(encoder.ErrorCode(), 0);
  EXPECT_FALSE(encoder.IsActive());
  // One second at 128 kbit/s is about 16,000 bytes, so half of that is a generous lower limit that
  // still catches a file with hardly any sound.
  ASSERT_GT(QFileInfo(path).size(), 8000);
  TagFile read(path);
  ASSERT_TRUE(read.isOpen());
  EXPECT_EQ(read.title(), tags.title);
  EXPECT_EQ(read.artist(), tags.artist);
  EXPECT_EQ(read.album(), tags.album);
  EXPECT_EQ(read.genre(), tags.genre);
  EXPECT_EQ(read.year(), 2004u);
  EXPECT_EQ(read.track(), 5u);
}

TEST(Mp3Encoder, RunsAtTheChosenNicenessAndUnderUtf8) {
  QTemporaryDir folder;
  const QString out = folder.filePath(QStringLiteral("seen"));
  // The script first reads its input to the end, then writes down its niceness, which nice prints
  // when run without arguments, and its LC_ALL.
  const QString program = script(folder, QStringLiteral("enc"),
                                 "cat > /dev/null\necho \"$(nice) $LC_ALL\" > '" + out.toUtf8() + "'\n");
  for (const auto& [row, expected] : {std::pair{0, "19 C.UTF-8"}, std::pair{1, "10 C.UTF-8"}, std::pair{2, "0 C.UTF-8"}}) {
    Mp3Encoder encoder(program);
    ASSERT_TRUE(encoder.Start({}, 0, Mp3Encoder::NicenessOfPriority(row)));
    // The script writes its file only once its input has ended, so Stop has to come before the
    // file is opened.
    encoder.Stop();
    QFile seen(out);
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
    EXPECT_EQ(seen.readAll().trimmed(), QByteArray(expected)) << row;
  }
}

TEST(Mp3Encoder, AnEncoderThatEndsEarlyOrIsMissingIsSeen) {
  QTemporaryDir folder;
  // Takes 64 KB of the 10 MB announced to Start and then exits with 3, so the writer meets a
  // closed pipe in the middle of the track.
  Mp3Encoder dying(script(folder, QStringLiteral("dies"), "head -c 65536 > /dev/null\nexit 3\n"));
  ASSERT_TRUE(dying.Start({}, 10 * 1024 * 1024, 0));
  const QByteArray block(20000, '\x11');
  // The loop below ends when Write reports failure. It runs the event loop between blocks so that
  // the process's end can be noticed, and the clock stops it after 10 seconds if that never
  // happens.
  QElapsedTimer wall;
  wall.start();
  while (dying.Write(block) && wall.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_FALSE(dying.IsActive());
  EXPECT_EQ(dying.ErrorCode(), 3);

  Mp3Encoder missing(folder.filePath(QStringLiteral("no-such-encoder")));
  EXPECT_FALSE(missing.Start({}, 0, 0));
  EXPECT_FALSE(missing.IsActive());
  EXPECT_FALSE(missing.Write(block));
  // Here the code is a QProcess error and not an exit code. FailedToStart has the value 0, the
  // same as a good exit, so it is the false from Start that tells a missing encoder.
  EXPECT_EQ(missing.ErrorCode(), int(QProcess::FailedToStart));
}
