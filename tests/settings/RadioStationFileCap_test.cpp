// A station file picked to be added, at its size cap, past it, or no file at
// all: only a regular file within the cap is read or copied, nothing blocks,
// and what was refused is said in the log and left as it was.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "core/FileSizeCaps.h"
#include "platform/log/Log.h"
#include "settings/RadioStationFile.h"
#include "tests/support/TestEnvironment.h"

namespace {

// A station file of exactly size bytes: its title, then a long comment.
QByteArray stationOfSize(qint64 size) {
  // The title comes first and differs from the file name used below, so an offered "Jazz FM"
  // proves that the file was read.
  const QByteArray head = "[playlist]\r\nTitle1=Jazz FM\r\nFile1=http://h/s\r\nComment=";
  const QByteArray tail = "\r\n";
  // The padding makes up the exact size: head and tail take 56 bytes, so a size of 16777216 gets
  // 16777160 letters. size must not be less than those 56.
  return head + QByteArray(size - head.size() - tail.size(), 'c') + tail;
}

bool isPipe(const QString& path) {
  struct stat info {};
  // lstat() looks at the entry itself without following a link or opening it; opening a pipe for
  // reading could block until a writer comes.
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

QStringList entriesUnder(const QString& folder) {
  QStringList found;
  // Hidden lists dot files, and System lists pipes and broken links, so a leftover of any such
  // kind is seen.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) found << it.next().mid(folder.size());
  // QDirIterator promises no order, so the list is sorted before it is compared.
  found.sort();
  return found;
}

}  // namespace

TEST(RadioStationFileCap, OnlyARegularFileWithinTheCapIsReadOrCopied) {
  const QByteArray atCap = stationOfSize(FileSizeCaps::kRadioStations);
  const QByteArray overCap = stationOfSize(FileSizeCaps::kRadioStations + 1);
  const struct {
    const char* name;
    std::function<bool(const QString&)> make;
    // Each kind brings its own check, because a pipe or an endless device cannot be read back and
    // compared.
    std::function<bool(const QString&)> unchanged;
    const char* refusal;  // the log line's tail; null when read and copied
  } cases[] = {
      {"at the cap", [&](const QString& p) { return writeFileBytes(p, atCap), true; },
       [&](const QString& p) { return readFileBytes(p) == atCap; }, nullptr},
      {"one byte over", [&](const QString& p) { return writeFileBytes(p, overCap), true; },
       [&](const QString& p) { return readFileBytes(p) == overCap; }, ": larger than 16777216 bytes"},
      {"a pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; },
       isPipe, ": a pipe"},
      {"a folder", [](const QString& p) { return QDir().mkpath(p + QStringLiteral("/inside")); },
       [](const QString& p) { return QFileInfo(p + QStringLiteral("/inside")).isDir(); }, ": a folder"},
      {"a link to /dev/zero", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); },
       [](const QString& p) { return QFileInfo(p).symLinkTarget() == QStringLiteral("/dev/zero"); },
       ": a device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new data folder and source for each case, so nothing copied earlier can appear in the
    // listing below.
    ScopedDataDir data;
    QTemporaryDir source;
    const QString station = source.filePath(QStringLiteral("Jazz.pls"));
    ASSERT_TRUE(c.make(station));
    // A null refusal becomes an empty tail. In the accepted case the log is therefore searched for
    // "Unable to read" with this path, whatever reason might follow.
    const QString refusal = QStringLiteral("Unable to read <%1>").arg(station) + QLatin1String(c.refusal);
    Log::memory().clear();

    // A refused file falls back to its name without the extension, "Jazz"; only one that was read
    // yields "Jazz FM".
    EXPECT_EQ(RadioStationFile::OfferedTitle(station),
              c.refusal ? QStringLiteral("Jazz") : QStringLiteral("Jazz FM"));
    EXPECT_EQ(Log::memory().toText().contains(QStringLiteral("RadioStations: ") + refusal),
              c.refusal != nullptr)
        << qPrintable(Log::memory().toText());

    const RadioStationFile::Outcome outcome =
        RadioStationFile::CopyIntoGenre(station, QStringLiteral("Jazz"));
    const QString target = data.path() + QStringLiteral("/Radiostations/Jazz/Jazz.pls");
    if (c.refusal) {
      EXPECT_TRUE(outcome.copiedPath.isEmpty());
      EXPECT_TRUE(outcome.message.contains(refusal)) << qPrintable(outcome.message);
      EXPECT_TRUE(outcome.warning);
      EXPECT_TRUE(Log::memory().toText().contains(
          QStringLiteral("Error: unable to copy radio <%1> to <%2>: ").arg(station, target) + refusal));
      // The genre folder is made even when the station is refused, but it has to stay empty.
      EXPECT_EQ(entriesUnder(data.path()), (QStringList{"/Radiostations", "/Radiostations/Jazz"}))
          << "nothing copied, no temporary file left";
    } else {
      EXPECT_EQ(outcome.copiedPath, target);
      EXPECT_EQ(readFileBytes(target), atCap);
    }
    // Checked after both calls, so neither asking for the title nor copying may have altered the
    // source.
    EXPECT_TRUE(c.unchanged(station));
  }
}

// A station that is gone by the time it is copied is said as such.
TEST(RadioStationFileCap, AStationThatIsGoneIsNotCopied) {
  ScopedDataDir data;
  // Only a path: no file is written there, so the copy finds nothing to read.
  const QString gone = data.file(QStringLiteral("gone.pls"));
  const RadioStationFile::Outcome outcome = RadioStationFile::CopyIntoGenre(gone, QStringLiteral("Jazz"));
  EXPECT_TRUE(outcome.copiedPath.isEmpty());
  EXPECT_TRUE(outcome.message.contains(QStringLiteral("Unable to read <%1>: no such file").arg(gone)))
      << qPrintable(outcome.message);
}
