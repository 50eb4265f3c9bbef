// Reading only what is a regular file within its cap, never blocking on a pipe
// or reading a device without end.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/RegularFile.h"

namespace {

using Status = RegularFile::Status;

class RegularFileTest : public ::testing::Test {
 protected:
  // Writes the bytes under name in the test's own folder and returns the full path. The QFile
  // flushes and closes as it goes out of scope, so the content is on disk before the caller reads
  // it.
  QString make(const QString& name, const QByteArray& bytes) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QTemporaryDir folder_;
};

TEST_F(RegularFileTest, AFileUpToItsCapIsReadAndOneByteMoreIsRefused) {
  struct Case {
    qint64 size;
    qint64 cap;
    Status expected;
  } cases[] = {{0, 10, Status::Read}, {10, 10, Status::Read}, {11, 10, Status::TooLarge},
               {100000, 100000, Status::Read}, {100001, 100000, Status::TooLarge}};
  // Both sides of the cap: 10 bytes of 10 are read, while 11 of 10 give no bytes at all rather
  // than the first 10. An empty file counts as read.
  for (const Case& c : cases) {
    const QString path = make(QStringLiteral("f%1").arg(c.size), QByteArray(c.size, 'a'));
    const RegularFile::Result result = RegularFile::Read(path, c.cap);
    EXPECT_EQ(result.status, c.expected) << c.size << " of " << c.cap;
    if (c.expected == Status::Read) {
      EXPECT_EQ(result.bytes.size(), c.size);
    } else {
      EXPECT_TRUE(result.bytes.isEmpty());
      EXPECT_TRUE(result.refused());
    }
  }
}

// Each of these would block the reader, or never end, if it were opened and read.
TEST_F(RegularFileTest, PipesDevicesAndFoldersAreRefusedWithoutBlocking) {
  const QString fifo = folder_.filePath(QStringLiteral("Folder.jpg"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString zero = folder_.filePath(QStringLiteral("usage.db"));
  // A link to the device, so the check has to judge what the link leads to and not the link
  // itself.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
  ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("Library.db")));
  for (const QString& path : {fifo, zero, folder_.filePath(QStringLiteral("Library.db"))}) {
    // The cap of 1 MiB is no help with the pipe: with no writer, opening it for reading blocks
    // unless O_NONBLOCK is given, before a single byte is counted.
    const RegularFile::Result result = RegularFile::Read(path, 1 << 20);
    EXPECT_EQ(result.status, Status::NotRegular) << path.toStdString();
    EXPECT_TRUE(result.refused());
    EXPECT_FALSE(RegularFile::IsRegular(path));
    EXPECT_TRUE(RegularFile::RefusalText(path, result).startsWith(QStringLiteral("Unable to read <")));
  }
}

TEST_F(RegularFileTest, AMissingFileIsNoRefusalAndALinkToAFileIsRead) {
  // Missing is kept apart from refused, so a caller can tell an absent file from one that is there
  // but was not read.
  const RegularFile::Result missing = RegularFile::Read(folder_.filePath(QStringLiteral("none")), 10);
  EXPECT_EQ(missing.status, Status::Missing);
  EXPECT_FALSE(missing.refused());
  const QString target = make(QStringLiteral("target"), "abc");
  const QString link = folder_.filePath(QStringLiteral("link"));
  ASSERT_TRUE(QFile::link(target, link));
  const RegularFile::Result read = RegularFile::Read(link, 10);
  EXPECT_EQ(read.status, Status::Read);
  EXPECT_EQ(read.bytes, "abc");
}

}  // namespace
