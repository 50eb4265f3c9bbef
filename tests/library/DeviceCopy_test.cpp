// Copying a playlist's files to a device folder on the worker thread: every file lands whole
// and once, what is already there is kept, a full device ends the copy with its reason and no
// half file, Cancel stops after the file in hand, and the observer hears everything on the GUI
// thread exactly once, or nothing once the copy is gone.

#include "library/playlistmanager/DeviceCopy.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

#include "library/FileMove.h"
#include "library/playlistmanager/FolderCopy.h"
#include "platform/log/Log.h"
#include "tests/support/FifoWatchdog.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Bytes that differ from file to file and from place to place in a file.
QByteArray Content(int size, int seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (int i = 0; i < size; ++i) bytes[i] = char((i * 31 + seed * 7 + i / 4093) & 0xff);
  return bytes;
}

class RecordingObserver : public DeviceCopyObserver {
 public:
  void FileStarted(const QString& fileName) override {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    started.append(fileName);
  }
  void CopyEnded(const DeviceCopyResult& result) override {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    ended.append(result);
    if (copy) {
      runningWhenEnded = copy->IsRunning();
      if (!again.isEmpty()) startedAgain = copy->Start(std::exchange(again, {}), againFolder);
    }
  }

  QStringList started;
  QList<DeviceCopyResult> ended;
  // Set to start the next copy from the end of this one.
  DeviceCopy* copy = nullptr;
  QStringList again;
  QString againFolder;
  bool startedAgain = false;
  bool runningWhenEnded = true;
};

class DeviceCopyTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }

  QString Source(const QString& relative, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("music/") + relative);
    QDir().mkpath(QFileInfo(path).path());
    writeFileBytes(path, bytes);
    return path;
  }
  QString Folder(const QString& relative) {
    const QString path = dir.filePath(relative);
    QDir().mkpath(path);
    return path;
  }
  // Hidden names too: a temporary file left behind must show.
  static QStringList Listing(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  // The worker has ended and its queued calls are delivered.
  static void Deliver(DeviceCopy& copy) {
    copy.Wait();
    QCoreApplication::sendPostedEvents();
  }
  DeviceCopyResult CopyAndDeliver(const QStringList& files, const QString& folder) {
    observer.ended.clear();
    observer.started.clear();
    EXPECT_TRUE(copy.Start(files, folder));
    Deliver(copy);
    EXPECT_EQ(observer.ended.size(), 1);
    return observer.ended.value(0);
  }

  QTemporaryDir dir;
  RecordingObserver observer;
  DeviceCopy copy{observer};
};

// The folder written with and without its end separator, and a sub-folder of the stick: copied
// twice, the second time finds everything there.
TEST_F(DeviceCopyTest, EachNameLandsOnceWithItsBytes) {
  const QByteArray first = Content(3000, 1), second = Content(5000, 2), otherFirst = Content(700, 3);
  // Over two chunks, so the copy goes round its loop.
  const QByteArray large = Content(int(2 * FolderCopy::kChunkBytes + 7), 4);
  const QStringList files = {
      Source(QStringLiteral("A/One.mp3"), first), QString(), Source(QStringLiteral("B/Two.ogg"), second),
      Source(QStringLiteral("C/One.mp3"), otherFirst), Source(QStringLiteral("A/Three Ü.flac"), large)};
  const QStringList names = {QStringLiteral("One.mp3"), QStringLiteral("Two.ogg"), QStringLiteral("One.mp3"),
                             QStringLiteral("Three Ü.flac")};
  const char* folders[] = {"stick", "stick/", "stick/Party/Saturday", "stick/Party/Saturday/"};
  for (const char* folder : folders) {
    SCOPED_TRACE(folder);
    QTemporaryDir root;
    const QString target = root.filePath(QString::fromLatin1(folder));
    QDir().mkpath(target);

    DeviceCopyResult result = CopyAndDeliver(files, target);
    EXPECT_EQ(observer.started, names);
    EXPECT_EQ(result.copied, 3);
    EXPECT_EQ(result.skipped, 1) << "the second One.mp3";
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(Listing(target), (QStringList{QStringLiteral("One.mp3"), QStringLiteral("Three Ü.flac"),
                                            QStringLiteral("Two.ogg")}));
    EXPECT_EQ(readFileBytes(DeviceCopy::DestinationOf(target, files[0])), first);
    EXPECT_EQ(readFileBytes(DeviceCopy::DestinationOf(target, files[2])), second);
    EXPECT_EQ(readFileBytes(DeviceCopy::DestinationOf(target, files[4])), large);

    result = CopyAndDeliver(files, target);
    EXPECT_EQ(observer.started, names);
    EXPECT_EQ(result.copied, 0);
    EXPECT_EQ(result.skipped, 4);
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(readFileBytes(DeviceCopy::DestinationOf(target, files[0])), first);
    EXPECT_EQ(Listing(target).size(), 3);
  }
}

// A song whose file is gone, is no file at all, or whose name the device does not take is logged
// and passed over; a pipe never blocks the copy.
TEST_F(DeviceCopyTest, SongsTheCopyCannotTakeArePassedOver) {
  const QString fifo = dir.filePath(QStringLiteral("Pipe.mp3"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString gone = dir.filePath(QStringLiteral("music/Gone.mp3"));
  // A name the file system holds, with no room left for the temporary name's six more characters.
  const QString longName = QString(250, QLatin1Char('x')) + QStringLiteral(".mp3");
  const QString tooLong = Source(longName, Content(100, 4));
  const QString kept = Source(QStringLiteral("Kept.mp3"), Content(100, 5));
  const QString target = Folder(QStringLiteral("stick"));
  FifoWatchdog watchdog(fifo, std::chrono::seconds(10));
  const DeviceCopyResult result = CopyAndDeliver({gone, fifo, tooLong, kept}, target);
  EXPECT_TRUE(watchdog.Finish()) << "the copy waited on the pipe";
  EXPECT_EQ(observer.started, (QStringList{QStringLiteral("Gone.mp3"), QStringLiteral("Pipe.mp3"), longName,
                                           QStringLiteral("Kept.mp3")}));
  EXPECT_EQ(result.copied, 1);
  EXPECT_EQ(result.skipped, 0);
  EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
  EXPECT_EQ(Listing(target), QStringList{QStringLiteral("Kept.mp3")});
  const QString log = Log::memory().toText();
  for (const QString& passedOver : {gone, fifo, longName}) {
    EXPECT_TRUE(log.contains(passedOver)) << passedOver.toStdString();
  }
}

// A stick that was pulled out leaves its mount point behind: nothing is made there.
TEST_F(DeviceCopyTest, AFolderThatIsGoneIsNotMade) {
  const QString target = dir.filePath(QStringLiteral("media/STICK"));
  const DeviceCopyResult result = CopyAndDeliver({Source(QStringLiteral("One.mp3"), Content(10, 6))}, target);
  EXPECT_FALSE(result.error.isEmpty());
  EXPECT_TRUE(result.error.contains(target)) << result.error.toStdString();
  EXPECT_EQ(result.copied, 0);
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_TRUE(observer.started.isEmpty());
}

// Each way a device fails: the copy ends at that file with its name and reason, the file is not
// there under either name, what was copied before stays, and nothing after it is started.
TEST_F(DeviceCopyTest, AFailedWriteEndsTheCopyWithoutAHalfFile) {
  struct Case {
    const char* name;
    // Makes the device fail; what it returns puts everything back.
    std::function<std::function<void()>(const QString& target)> fail;
    // Words the error must give as its reason; empty when the system words it as it likes.
    QString reason;
  };
  const Case cases[] = {
      {"the device fills up in the middle of the file",
       [](const QString&) -> std::function<void()> {
         rlimit before{};
         ::getrlimit(RLIMIT_FSIZE, &before);
         rlimit lowered = before;
         lowered.rlim_cur = 64 * 1024;
         ::setrlimit(RLIMIT_FSIZE, &lowered);
         // Without this the kernel ends the whole test program at the first write over the limit.
         const auto handler = std::signal(SIGXFSZ, SIG_IGN);
         return [before, handler] {
           ::setrlimit(RLIMIT_FSIZE, &before);
           std::signal(SIGXFSZ, handler);
         };
       },
       QString::fromLocal8Bit(std::strerror(EFBIG))},
      {"the temporary name is taken by a folder",
       [](const QString& target) -> std::function<void()> {
         QDir(target).mkdir(FolderCopy::TemporaryNameOf(QStringLiteral("Big.mp3")));
         return [] {};
       },
       QString()},
      {"the rename fails",
       [](const QString&) -> std::function<void()> {
         // Only the big file's: the small one before it still lands.
         FileMove::SetRenameForTest([](const char* from, const char* to) {
           if (!QByteArray(to).endsWith("/Big.mp3")) return ::rename(from, to);
           errno = EIO;
           return -1;
         });
         return [] { FileMove::SetRenameForTest(nullptr); };
       },
       QString::fromLocal8Bit(std::strerror(EIO))},
  };
  const QByteArray small = Content(1000, 7), big = Content(200 * 1024, 8);
  const QStringList files = {Source(QStringLiteral("Small.mp3"), small),
                             Source(QStringLiteral("Big.mp3"), big),
                             Source(QStringLiteral("After.mp3"), small)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    QTemporaryDir root;
    const QString target = root.path();
    DeviceCopyResult result;
    {
      ScopedRestore restore(c.fail(target));
      result = CopyAndDeliver(files, target);
    }
    EXPECT_TRUE(result.error.contains(QStringLiteral("Big.mp3"))) << result.error.toStdString();
    if (!c.reason.isEmpty()) {
      EXPECT_TRUE(result.error.contains(c.reason)) << result.error.toStdString();
    }
    EXPECT_EQ(result.copied, 1);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(observer.started, (QStringList{QStringLiteral("Small.mp3"), QStringLiteral("Big.mp3")}));
    EXPECT_EQ(readFileBytes(root.filePath(QStringLiteral("Small.mp3"))), small);
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("Big.mp3"))));
    EXPECT_FALSE(QFileInfo(root.filePath(FolderCopy::TemporaryNameOf(QStringLiteral("Big.mp3")))).isFile());
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("After.mp3"))));
    EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Big.mp3")));
  }
}

// Cancel lands while a file is in hand (the copy has just named it): that file is finished, the
// next is not started.
TEST_F(DeviceCopyTest, CancelStopsAfterTheFileInHand) {
  class CancellingProgress : public FolderCopyProgress {
   public:
    CancellingProgress(std::atomic<bool>& cancel, int at) : cancel_(cancel), at_(at) {}
    void FileStarted(const QString& fileName) override {
      started.append(fileName);
      if (started.size() == at_ + 1) cancel_ = true;
    }
    QStringList started;

   private:
    std::atomic<bool>& cancel_;
    int at_;
  };
  const QByteArray large = Content(int(FolderCopy::kChunkBytes + 300), 9);
  const QStringList files = {Source(QStringLiteral("One.mp3"), large),
                             Source(QStringLiteral("Two.mp3"), large),
                             Source(QStringLiteral("Three.mp3"), large)};
  for (int at = 0; at < files.size(); ++at) {
    SCOPED_TRACE(at);
    QTemporaryDir root;
    std::atomic<bool> cancel{false};
    CancellingProgress progress(cancel, at);
    const DeviceCopyResult result = FolderCopy::Run(files, root.path(), progress, cancel);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.copied, at + 1);
    EXPECT_EQ(progress.started.size(), at + 1);
    EXPECT_EQ(Listing(root.path()).size(), at + 1);
    for (int i = 0; i <= at; ++i)
      EXPECT_EQ(readFileBytes(DeviceCopy::DestinationOf(root.path(), files[i])), large);
  }
}

// On the worker: whatever file Cancel meets, the end says cancelled, what landed is the list from its
// start up to some file, each whole, and the next copy starts afresh and brings the rest.
TEST_F(DeviceCopyTest, ACancelledCopyEndsCancelledAndTheNextOneCompletesIt) {
  QStringList files;
  for (int i = 0; i < 12; ++i)
    files.append(
        Source(QStringLiteral("Song %1.mp3").arg(i, 2, 10, QLatin1Char('0')), Content(300 * 1024, i)));
  const QString target = Folder(QStringLiteral("stick"));
  ASSERT_TRUE(copy.Start(files, target));
  copy.Cancel();
  Deliver(copy);
  ASSERT_EQ(observer.ended.size(), 1);
  const DeviceCopyResult cancelled = observer.ended[0];
  EXPECT_TRUE(cancelled.cancelled);
  const QStringList landed = Listing(target);
  EXPECT_EQ(landed.size(), cancelled.copied);
  for (int i = 0; i < landed.size(); ++i) {
    EXPECT_EQ(landed[i], QFileInfo(files[i]).fileName());
    EXPECT_EQ(readFileBytes(DeviceCopy::DestinationOf(target, files[i])), readFileBytes(files[i]));
  }
  const DeviceCopyResult rest = CopyAndDeliver(files, target);
  EXPECT_FALSE(rest.cancelled);
  EXPECT_EQ(rest.copied + rest.skipped, files.size());
  EXPECT_EQ(rest.skipped, cancelled.copied);
  EXPECT_EQ(Listing(target).size(), files.size());
}

// Running from Start until the end is told, however early the worker finished; the observer
// may start the next copy from the end itself.
TEST_F(DeviceCopyTest, RunsUntilTheEndIsToldAndMayStartAgainFromThere) {
  const QStringList files = {Source(QStringLiteral("One.mp3"), Content(100, 1)),
                             Source(QStringLiteral("Two.mp3"), Content(100, 2))};
  const QString target = Folder(QStringLiteral("stick"));
  observer.copy = &copy;
  observer.again = files;
  observer.againFolder = target;
  EXPECT_FALSE(copy.IsRunning());
  ASSERT_TRUE(copy.Start(files, target));
  EXPECT_TRUE(copy.IsRunning());
  copy.Wait();
  EXPECT_TRUE(copy.IsRunning()) << "the end is not told yet";
  EXPECT_FALSE(copy.Start(files, target));
  QCoreApplication::sendPostedEvents();
  ASSERT_GE(observer.ended.size(), 1);
  EXPECT_FALSE(observer.runningWhenEnded);
  EXPECT_TRUE(observer.startedAgain);
  EXPECT_EQ(observer.ended[0].copied, 2);
  Deliver(copy);
  ASSERT_EQ(observer.ended.size(), 2);
  EXPECT_EQ(observer.ended[1].copied, 0);
  EXPECT_EQ(observer.ended[1].skipped, 2);
  EXPECT_FALSE(copy.IsRunning());
  EXPECT_EQ(observer.started.size(), 4);
}

// Gone while it copies: no crash, no call afterwards, and no half file left on the device.
TEST_F(DeviceCopyTest, DestroyedWhileCopyingItTellsNothingMore) {
  QStringList files;
  for (int i = 0; i < 8; ++i)
    files.append(Source(QStringLiteral("Song %1.mp3").arg(i), Content(256 * 1024, i)));
  const QString target = Folder(QStringLiteral("stick"));
  RecordingObserver quiet;
  auto doomed = std::make_unique<DeviceCopy>(quiet);
  ASSERT_TRUE(doomed->Start(files, target));
  doomed.reset();
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(quiet.started.isEmpty());
  EXPECT_TRUE(quiet.ended.isEmpty());
  for (const QString& name : Listing(target)) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(name.startsWith(QLatin1Char('.')));
    EXPECT_EQ(readFileBytes(QDir(target).filePath(name)),
              readFileBytes(dir.filePath(QStringLiteral("music/") + name)));
  }
}

}  // namespace
