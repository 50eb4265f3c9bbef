#include "platform/tags/TagReadStream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <atomic>

#include "tests/support/TestEnvironment.h"

namespace {

QByteArray bytesOf(const TagLib::ByteVector& v) { return QByteArray(v.data(), qsizetype(v.size())); }

// Every read, wherever it lies against the stream's windows (inside one,
// across a window's edge, larger than a window, at and past the end), gives
// the file's bytes and moves the position as a plain file would.
TEST(TagReadStream, ReadsGiveTheFilesBytesWhereverTheyLie) {
  QTemporaryDir dir;
  QByteArray content(300000, '\0');
  QRandomGenerator random(7);
  for (char& c : content) c = char(random.bounded(256));
  const QString path = dir.filePath(QStringLiteral("song.mp3"));
  writeFileBytes(path, content);

  TagReadStream stream(path);
  ASSERT_TRUE(stream.isOpen()) << stream.error().toStdString();
  ASSERT_EQ(stream.length(), long(content.size()));
  EXPECT_TRUE(stream.readOnly());
  struct Step {
    long offset;
    TagLib::IOStream::Position from;
    unsigned long length;
  };
  const long size = long(content.size());
  const Step steps[] = {
      {0, TagLib::IOStream::Beginning, 10},      // a tag header
      {0, TagLib::IOStream::Current, 4000},      // what follows it
      {32760, TagLib::IOStream::Beginning, 20},  // across the first window's end
      {-128, TagLib::IOStream::End, 128},        // an ID3v1 tag
      {-1024, TagLib::IOStream::End, 1024},      // looking backwards from the end
      {-3000, TagLib::IOStream::Current, 1024},
      {100000, TagLib::IOStream::Beginning, 150000},  // a picture larger than a window
      {10, TagLib::IOStream::Beginning, 32768},       // a whole window's worth
      {-10, TagLib::IOStream::End, 100},              // cut at the end
      {size, TagLib::IOStream::Beginning, 10},        // at the end
      {size + 50, TagLib::IOStream::Beginning, 10},   // past it
      {0, TagLib::IOStream::Beginning, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.offset) + " from " + std::to_string(int(step.from)) + ", " +
                 std::to_string(step.length) + " bytes");
    stream.seek(step.offset, step.from);
    const long at = stream.tell();
    const QByteArray expected = at < size ? content.mid(at, qsizetype(step.length)) : QByteArray();
    EXPECT_EQ(bytesOf(stream.readBlock(step.length)), expected);
    EXPECT_EQ(stream.tell(), at + long(expected.size()));
  }
  // Writing is not what it is for: the file stays as it was.
  stream.seek(0, TagLib::IOStream::Beginning);
  stream.writeBlock(TagLib::ByteVector("x", 1));
  stream.insert(TagLib::ByteVector("y", 1), 0, 0);
  stream.removeBlock(0, 10);
  stream.truncate(5);
  EXPECT_EQ(readFileBytes(path), content);
}

TEST(TagReadStream, OpensRegularFilesOnly) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath(QStringLiteral("pipe.mp3"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString empty = dir.filePath(QStringLiteral("empty.mp3"));
  writeFileBytes(empty, QByteArray());
  struct Case {
    QString path;
    bool opens;
  };
  const Case cases[] = {{fifo, false},
                        {dir.path(), false},
                        {dir.filePath(QStringLiteral("missing.mp3")), false},
                        {empty, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    TagReadStream stream(c.path);
    EXPECT_EQ(stream.isOpen(), c.opens);
    EXPECT_EQ(stream.error().isEmpty(), c.opens);
    EXPECT_TRUE(bytesOf(stream.readBlock(10)).isEmpty());
  }
}

// Reads end where the caller's bound is: once the cap's worth of bytes came
// from the disk, or once the stop flag is set (even a piece of a window read
// before). After that the stream answers as at its end.
TEST(TagReadStream, ReadsEndAtTheCapOrOnceStopped) {
  QTemporaryDir dir;
  QByteArray content(300000, '\0');
  QRandomGenerator random(11);
  for (char& c : content) c = char(random.bounded(256));
  const QString path = dir.filePath(QStringLiteral("song.mp3"));
  writeFileBytes(path, content);
  constexpr long kWindow = 32 * 1024;
  struct Case {
    const char* name;
    long cap;
    long stopAfter;      // the flag is set once this much was read; -1: never
    long expectedBytes;  // read in 1 KiB pieces from the start before the stream ends
    bool capReached, stopped;
  };
  const Case cases[] = {
      {"no bound reached", 1L << 30, -1, long(content.size()), false, false},
      {"cap of three windows", 3 * kWindow, -1, 3 * kWindow, true, false},
      {"cap below one window", 1000, -1, 0, true, false},
      {"stopped before the first read", 1L << 30, 0, 0, false, true},
      {"stopped inside a window read before", 1L << 30, 5 * 1024, 5 * 1024, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> stop{false};
    TagReadStream stream(path, &stop, c.cap);
    ASSERT_TRUE(stream.isOpen());
    long got = 0;
    for (;;) {
      if (c.stopAfter >= 0 && got >= c.stopAfter) stop = true;
      const TagLib::ByteVector piece = stream.readBlock(1024);
      if (piece.isEmpty()) break;
      ASSERT_EQ(bytesOf(piece), content.mid(got, qsizetype(piece.size())));
      got += long(piece.size());
    }
    EXPECT_EQ(got, c.expectedBytes);
    EXPECT_EQ(stream.capReached(), c.capReached);
    EXPECT_EQ(stream.stopped(), c.stopped);
    // Seeking back changes nothing: the bound holds for the stream's life.
    stream.seek(0, TagLib::IOStream::Beginning);
    EXPECT_EQ(stream.readBlock(10).isEmpty(), c.capReached || c.stopped);
  }
}

}  // namespace
