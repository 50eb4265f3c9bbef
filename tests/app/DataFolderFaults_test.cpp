// The real program against what a bad day leaves in its data folder: a disk
// that is full at the start or fills while it runs, and pipes, devices and
// folders where its files should be. No file is lost or cut short, nothing
// hangs, and nothing that was not read is written over.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>
#include <map>

#include "core/FileSizeCaps.h"
#include "tests/app/PlayerDataFolder.h"
#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"

namespace {

// A stopped player is up when it takes longer than this to exit.
constexpr int kDataFaultExitMs = 2000;
// The player's peak memory, however large the files in its way.
constexpr qint64 kPeakMemoryBytes = 300 * FileSizeCaps::kMiB;

// A small tmpfs mounted over a folder for one test, unmounted at its end.
class SmallDisk {
 public:
  SmallDisk(const QString& folder, const char* size) : folder_(QFile::encodeName(folder)) {
    QDir().mkpath(folder);
    const QByteArray options = QByteArray("size=") + size + ",mode=0777";
    mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, options.constData()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

  // Takes every free byte with one filler file.
  void fill() {
    const QByteArray filler = folder_ + "/filler";
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    const int error = errno;
    ::close(fd);
    EXPECT_EQ(error, ENOSPC);
  }

 private:
  QByteArray folder_;
  bool mounted_ = false;
};

// What a save leaves while it runs: a hidden temporary file or a ".tmp".
void expectNoTemporaryFiles(const QString& folder) {
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    const QString name = QFileInfo(it.next()).fileName();
    EXPECT_FALSE(name.startsWith(QLatin1Char('.')) || name.endsWith(QStringLiteral(".tmp")))
        << "left behind: " << qPrintable(name);
  }
}

}  // namespace

// {full at the start, filled while running} x every file the exit saves:
// each is the old file, whole; each failure is said on standard error; the
// exit is clean.
TEST(DataFolderFaults, AFullDiskKeepsEveryOldFileWhole) {
  const struct {
    const char* name;
    bool fillBeforeStart;
  } cases[] = {{"disk full at the start", true}, {"disk filled after the start", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerFolders folders;
    SmallDisk disk(folders.dataDir(), "2m");
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here (not root?)";
    PlayerDataFolder data(folders);
    if (c.fillBeforeStart) disk.fill();
    PlayerProcess player(folders, {});
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.queueTakenIn(); }, PlayerProcess::kTimeoutMs));
    if (!c.fillBeforeStart) disk.fill();
    ASSERT_TRUE(player.stop(kDataFaultExitMs));
    EXPECT_TRUE(player.exitedCleanly());
    for (const auto& [name, bytes] : data.files) {
      SCOPED_TRACE(qPrintable(name));
      EXPECT_EQ(readText(data.path(name)), bytes);
    }
    expectNoTemporaryFiles(folders.dataDir());
    const QString errors = player.standardError();
    const QString noSpace = QStringLiteral(": No space left on device");
    // The log is no help on a full disk: every file the exit could not save
    // is named on standard error.
    for (const QString name :
         {QStringLiteral("TheQorvane.ini"), QStringLiteral("Library.db"), QStringLiteral("usage.db"),
          QStringLiteral("duration.db"), QStringLiteral("queue.qvp"), QStringLiteral("log.sil")}) {
      SCOPED_TRACE(qPrintable(name));
      const QString line = QStringLiteral("The Qorvane: %1 was not saved").arg(data.path(name)) + noSpace;
      EXPECT_TRUE(errors.contains(line)) << qPrintable(errors);
    }
    EXPECT_TRUE(errors.contains(QStringLiteral("Unable to dispatch log. Message=Unable to save <%1>")
                                    .arg(data.path(QStringLiteral("log.sil"))) +
                                noSpace))
        << qPrintable(errors);
  }
}

namespace {

struct Obstacle {
  const char* name;
  std::function<bool(const QString&)> make;
  std::function<bool(const QFileInfo&)> stillThere;
};

const Obstacle kObstacles[] = {
    {"a pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; },
     [](const QFileInfo& i) {
       struct stat info {};
       return ::lstat(QFile::encodeName(i.filePath()).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
     }},
    {"a link to /dev/zero", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); },
     [](const QFileInfo& i) { return i.isSymLink() && i.symLinkTarget() == QStringLiteral("/dev/zero"); }},
    {"a folder", [](const QString& p) { return QDir().mkpath(p + QStringLiteral("/inside")); },
     [](const QFileInfo& i) {
       return i.isDir() && QFileInfo::exists(i.filePath() + QStringLiteral("/inside"));
     }},
};

// When the player counts as up with this file in its way: ready (the saved
// queue taken in), or a clean refusal said on standard error (of the settings,
// or the box that says the saved queue could not be restored).
enum class UpSign { QueueTakenIn, SettingsRefused, QueueRefused };

const struct {
  const char* file;
  UpSign up;
} kTargets[] = {
    {"TheQorvane.ini", UpSign::SettingsRefused}, {"usage.db", UpSign::QueueTakenIn},
    {"duration.db", UpSign::QueueTakenIn},       {"Library.db", UpSign::QueueTakenIn},
    {"queue.qvp", UpSign::QueueRefused},         {"log.sil", UpSign::QueueTakenIn},
    {"TheQorvane.lock", UpSign::QueueTakenIn},   {"languages/english.ini", UpSign::QueueTakenIn},
};

}  // namespace

// {pipe, link to /dev/zero, folder} x every file of the data folder: the
// player does not hang, does not read without bound, and leaves it as it was.
TEST(DataFolderFaults, NoFileOfTheDataFolderThatIsNoFileHangsOrIsReplaced) {
  for (const auto& target : kTargets) {
    for (const Obstacle& obstacle : kObstacles) {
      SCOPED_TRACE(
          QStringLiteral("%1 as %2").arg(QString::fromLatin1(obstacle.name), target.file).toStdString());
      PlayerFolders folders;
      PlayerDataFolder data(folders);
      const QString path = data.path(QString::fromLatin1(target.file));
      QFile::remove(path);
      QDir().mkpath(QFileInfo(path).path());
      ASSERT_TRUE(obstacle.make(path));
      PlayerProcess player(folders, {});
      ASSERT_TRUE(player.start());
      switch (target.up) {
        case UpSign::QueueTakenIn:
          ASSERT_TRUE(QTest::qWaitFor([&] { return data.queueTakenIn(); }, PlayerProcess::kTimeoutMs));
          break;
        case UpSign::SettingsRefused:
          ASSERT_TRUE(player.waitForStandardError(QStringLiteral("Unable to read settings file")));
          break;
        case UpSign::QueueRefused:
          // The stop then comes while the box waits for an answer.
          ASSERT_TRUE(player.waitForStandardError(QStringLiteral("File Error: ")));
          break;
      }
      const qint64 peak = player.peakMemoryBytes();
      EXPECT_GT(peak, 0);
      EXPECT_LT(peak, kPeakMemoryBytes);
      ASSERT_TRUE(player.stop(kDataFaultExitMs)) << "no exit within " << kDataFaultExitMs << " ms";
      // What the player said before an unclean exit (a sanitizer's report, say) tells why.
      EXPECT_TRUE(player.exitedCleanly()) << player.standardError().right(3000).toStdString();
      EXPECT_TRUE(obstacle.stillThere(QFileInfo(path)));
    }
  }
}

// Counts the player could not read, or read in a form it does not write,
// are all there after the exit.
TEST(DataFolderFaults, PlayCountsNotReadWholeOrWithCrLineEndsLoseNoEntry) {
  const struct {
    const char* name;
    QByteArray counts;
    qint64 sparseSize;  // the file is extended to this size with a hole; 0 leaves it
  } cases[] = {
      {"over the size cap", "00007#/m/a.mp3\r\n06000#/m/b.mp3\r\n", FileSizeCaps::kSongCounts + 1},
      {"CR alone ends each line", "00007#/m/a.mp3\r06000#/m/b.mp3\r", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerFolders folders;
    PlayerDataFolder data(folders);
    const QString usage = data.path(QStringLiteral("usage.db"));
    writeText(usage, c.counts);
    if (c.sparseSize > 0) {
      ASSERT_EQ(::truncate(QFile::encodeName(usage).constData(), c.sparseSize), 0);
    }
    PlayerProcess player(folders, {});
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.queueTakenIn(); }, PlayerProcess::kTimeoutMs));
    ASSERT_TRUE(player.stop(kDataFaultExitMs));
    EXPECT_TRUE(player.exitedCleanly());
    if (c.sparseSize > 0) {
      EXPECT_EQ(QFileInfo(usage).size(), c.sparseSize) << "kept as it is";
      QFile file(usage);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.read(c.counts.size()), c.counts);
      EXPECT_TRUE(readText(data.path(QStringLiteral("log.sil")))
                      .contains(QStringLiteral("%1 was not read whole - kept as it is").arg(usage).toUtf8()));
    } else {
      const QByteArray written = readText(usage);
      EXPECT_TRUE(written.contains("00007#/m/a.mp3\r\n")) << written.constData();
      EXPECT_TRUE(written.contains("06000#/m/b.mp3\r\n")) << written.constData();
    }
  }
}
