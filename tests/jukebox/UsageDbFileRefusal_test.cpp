// usage.db and duration.db as a bad day leaves them: odd line ends, past the
// size cap, not a file at all. What was not read is never written back.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "core/FileSizeCaps.h"
#include "jukebox/UsageDbFile.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

namespace {

QStringList entries(const UsageDbFile::List& list) {
  QStringList result;
  for (const auto& entry : list) result << entry.object + QLatin1Char('=') + entry.text;
  return result;
}

// Sets the cap for one test and puts the product's cap back whatever happens.
class CapForTest {
 public:
  explicit CapForTest(qint64 bytes) { UsageDbFile::SetMaxFileBytesForTest(bytes); }
  ~CapForTest() { UsageDbFile::SetMaxFileBytesForTest(-1); }
};

}  // namespace

TEST(UsageDbFileLines, CrLfAndCrAloneEndLinesAlike) {
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"CR LF", "00003#/m/a.mp3\r\n00001#/m/b.mp3\r\n"},
      {"LF", "00003#/m/a.mp3\n00001#/m/b.mp3\n"},
      {"CR", "00003#/m/a.mp3\r00001#/m/b.mp3\r"},
      {"mixed, no end after the last", "00003#/m/a.mp3\r00001#/m/b.mp3"},
      {"blank lines between", "\r\n00003#/m/a.mp3\r\r\n\n00001#/m/b.mp3\n\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir dir;
    writeFileBytes(dir.file("usage.db"), c.bytes);
    UsageDbFile::List usage;
    ASSERT_TRUE(UsageDbFile::Read(dir.file("usage.db"), usage, true));
    EXPECT_EQ(entries(usage), (QStringList{"00003=/m/a.mp3", "00001=/m/b.mp3"}));
  }
}

// Just below the cap is read; just above is refused, and the file then stays
// as it was at exit however little was read.
TEST(UsageDbFileCap, AFileOverTheCapIsRefusedAndKept) {
  const QByteArray line = "00007#/m/song.mp3\r\n";
  const struct {
    const char* name;
    qint64 capOverSize;  // the cap minus the file's size
    bool read;
  } cases[] = {{"at the cap", 0, true}, {"one byte over", -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir dir;
    const QString path = dir.file("usage.db");
    const QByteArray file = line.repeated(4);
    writeFileBytes(path, file);
    CapForTest cap(file.size() + c.capOverSize);
    Log::memory().clear();
    UsageDbFile::List usage;
    EXPECT_EQ(UsageDbFile::Read(path, usage, true), c.read);
    EXPECT_EQ(usage.Count(), c.read ? 4 : 0);
    const bool written = UsageDbFile::WriteUnlessRefused(path, usage, c.read);
    EXPECT_EQ(written, c.read);
    EXPECT_EQ(readFileBytes(path), file);
    if (!c.read) {
      const QString log = Log::memory().toText();
      EXPECT_TRUE(log.contains(QStringLiteral("Unable to read <%1>: larger than").arg(path)))
          << qPrintable(log);
      EXPECT_TRUE(log.contains(QStringLiteral("%1 was not read whole - kept as it is").arg(path)));
    }
  }
}

TEST(UsageDbFileCap, TheProductCapIsTheNamedOne) {
  EXPECT_EQ(UsageDbFile::MaxFileBytes(), FileSizeCaps::kSongCounts);
}

// Nothing that is not a regular file is opened, and none is replaced.
TEST(UsageDbFileRefusal, PipesFoldersAndDevicesAreRefusedAndLeftAsTheyAre) {
  const struct {
    const char* name;
    std::function<void(const QString&)> make;
    std::function<bool(const QFileInfo&)> still;
  } cases[] = {
      {"a pipe", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0644), 0); },
       [](const QFileInfo& i) { return !i.isFile() && !i.isDir() && i.exists(); }},
      {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); },
       [](const QFileInfo& i) { return i.isDir(); }},
      {"a link to /dev/zero", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); },
       [](const QFileInfo& i) { return i.isSymLink() && i.symLinkTarget() == "/dev/zero"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir dir;
    const QString path = dir.file("duration.db");
    c.make(path);
    UsageDbFile::List durations;
    EXPECT_FALSE(UsageDbFile::Read(path, durations));
    EXPECT_EQ(durations.Count(), 0);
    EXPECT_FALSE(UsageDbFile::WriteUnlessRefused(path, durations, false));
    // Even a write that was not told of the refusal replaces no such thing.
    durations.AddObject("/m/a.mp3", "00100");
    EXPECT_FALSE(UsageDbFile::Write(path, durations));
    EXPECT_TRUE(c.still(QFileInfo(path)));
  }
}
