#include "platform/files/ExclusiveFileLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

namespace {

// Another process that takes the lock on a path and holds it until told to let go or killed.
// It answers on a pipe with what TryLock gave it.
class LockHolderProcess {
 public:
  explicit LockHolderProcess(const QString& path) {
    if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) runChild(path);
    ::close(toChild_[0]);
    ::close(toParent_[1]);
  }
  ~LockHolderProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(toChild_[1]);
    ::close(toParent_[0]);
  }

  bool started() const { return pid_ > 0; }
  // What the other process's TryLock gave; blocks until it tried.
  ExclusiveFileLock::Result result() {
    char answer = 0;
    if (::read(toParent_[0], &answer, 1) != 1) return ExclusiveFileLock::Result::Unavailable;
    return ExclusiveFileLock::Result(answer);
  }
  // Lets go of the lock, and ends.
  void letGo() {
    const char go = 'u';
    ASSERT_EQ(::write(toChild_[1], &go, 1), 1);
  }
  // Dies as a crash would: no unlock, no clean-up, the file left behind.
  void crash() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  [[noreturn]] void runChild(const QString& path) {
    ::close(toChild_[1]);
    ::close(toParent_[0]);
    ExclusiveFileLock lock(path);
    const char result = char(lock.TryLock());
    if (::write(toParent_[1], &result, 1) != 1) ::_exit(1);
    char go = 0;
    if (::read(toChild_[0], &go, 1) == 1) lock.Unlock();
    ::_exit(0);
  }

  int toChild_[2] = {-1, -1};
  int toParent_[2] = {-1, -1};
  pid_t pid_ = -1;
};

}  // namespace

TEST(ExclusiveFileLock, AnotherProcessHoldingTheLockKeepsItUntilItLetsGo) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("the.lock"));
  LockHolderProcess other(path);
  ASSERT_TRUE(other.started());
  ASSERT_EQ(other.result(), ExclusiveFileLock::Result::Acquired);

  ExclusiveFileLock lock(path);
  EXPECT_EQ(lock.TryLock(), ExclusiveFileLock::Result::HeldByOther);
  EXPECT_FALSE(lock.IsLocked());

  // A wait ends as soon as the holder lets go (the deadline is for a busy machine only).
  other.letGo();
  EXPECT_EQ(lock.TryLock(60000), ExclusiveFileLock::Result::Acquired);
  EXPECT_TRUE(lock.IsLocked());
  lock.Unlock();
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ExclusiveFileLock, AHolderThatCrashedLeavesItsFileButNoLock) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("the.lock"));
  {
    LockHolderProcess crashed(path);
    ASSERT_TRUE(crashed.started());
    ASSERT_EQ(crashed.result(), ExclusiveFileLock::Result::Acquired);
    crashed.crash();
  }
  ASSERT_TRUE(QFileInfo::exists(path));

  ExclusiveFileLock lock(path);
  ASSERT_EQ(lock.TryLock(), ExclusiveFileLock::Result::Acquired);
  // And it holds the next process out again.
  LockHolderProcess next(path);
  ASSERT_TRUE(next.started());
  EXPECT_EQ(next.result(), ExclusiveFileLock::Result::HeldByOther);
}

TEST(ExclusiveFileLock, ASecondLockInTheSameProcessIsAnotherHolder) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("the.lock"));
  ExclusiveFileLock first(path);
  ExclusiveFileLock second(path);
  ASSERT_EQ(first.TryLock(), ExclusiveFileLock::Result::Acquired);
  EXPECT_EQ(first.TryLock(), ExclusiveFileLock::Result::Acquired);
  EXPECT_EQ(second.TryLock(), ExclusiveFileLock::Result::HeldByOther);

  first.Unlock();
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(second.TryLock(), ExclusiveFileLock::Result::Acquired);
  // The first, trying again, finds the file the second made and locked, not one of its own.
  EXPECT_EQ(first.TryLock(), ExclusiveFileLock::Result::HeldByOther);
}

TEST(ExclusiveFileLock, NoRegularFileOfThatNameIsUnavailableAndLeftAsItIs) {
  const struct {
    const char* name;
    const char* file;
    std::function<bool(const QString&)> make;
    std::function<bool(const QString&)> stillThere;
  } kCases[] = {
      {"a folder", "the.lock", [](const QString& p) { return QDir().mkdir(p); },
       [](const QString& p) { return QFileInfo(p).isDir(); }},
      {"a pipe", "the.lock", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; },
       [](const QString& p) {
         struct stat info {};
         return ::lstat(QFile::encodeName(p).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
       }},
      {"a missing folder's file", "missing/the.lock", [](const QString&) { return true; },
       [](const QString& p) { return !QFileInfo::exists(p) && !QFileInfo::exists(QFileInfo(p).path()); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(c.file));
    ASSERT_TRUE(c.make(path));
    ExclusiveFileLock lock(path);
    EXPECT_EQ(lock.TryLock(), ExclusiveFileLock::Result::Unavailable);
    EXPECT_FALSE(lock.IsLocked());
    lock.Unlock();
    EXPECT_TRUE(c.stillThere(path));
  }
}
