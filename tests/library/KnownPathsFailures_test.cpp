// The library's known files are gathered on threads of their own: what fails
// there (out of memory) reaches the thread that asked, and a refresh whose
// known files could not be gathered logs it and changes nothing.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "library/KnownPaths.h"
#include "library/TFileScannerThread.h"
#include "platform/log/Log.h"
#include "tests/library/SongAtPath.h"

namespace {

// One allocation made to fail: the first of at least failFrom bytes made on
// another thread than the one that armed it.
std::atomic<bool> armed{false};
std::atomic<size_t> failFrom{0};
std::thread::id armer;

bool failsNow(std::size_t size) {
  if (!armed.load(std::memory_order_acquire) || size < failFrom.load() || std::this_thread::get_id() == armer)
    return false;
  return armed.exchange(false);
}

// Arms the failure for one scope; disarmed at its end whatever happened.
class FailedAllocation {
 public:
  explicit FailedAllocation(size_t bytes) {
    armer = std::this_thread::get_id();
    failFrom = bytes;
    armed.store(true, std::memory_order_release);
  }
  ~FailedAllocation() { armed = false; }
  FailedAllocation(const FailedAllocation&) = delete;
  FailedAllocation& operator=(const FailedAllocation&) = delete;
  static bool Happened() { return !armed.load(); }
};

}  // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Sanitizer builds keep their own allocator: the tests below skip there.
void* operator new(std::size_t size) {
  if (failsNow(size)) throw std::bad_alloc();
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
constexpr bool kAllocationsFail = true;
#else
constexpr bool kAllocationsFail = false;
#endif

namespace {

std::vector<TSongPtr> songsIn(const QString& folder, int count) {
  std::vector<TSongPtr> songs;
  for (int i = 0; i < count; ++i)
    songs.push_back(SongAtPath(QString("%1/F%2/%3.mp3").arg(folder).arg(i % 7).arg(i)));
  return songs;
}

// A table filled on another thread cannot be had: the constructor throws on
// the asking thread once every share has ended, and the next one works.
TEST(KnownPathsFailures, AShareThatThrowsThrowsOnTheAskingThread) {
  if (!kAllocationsFail) GTEST_SKIP() << "the sanitizer's allocator";
  const std::vector<TSongPtr> songs = songsIn("/m", 4000);
  {
    // Four tables of about a thousand songs each: 2048 slots, some 48 KiB.
    FailedAllocation failure(40000);
    EXPECT_THROW(KnownPaths(songs, 4), std::bad_alloc);
    EXPECT_TRUE(FailedAllocation::Happened());
  }
  KnownPaths known(songs, 4);
  EXPECT_TRUE(known.Take("/m/F3/", u"3.mp3"));
  EXPECT_EQ(known.Remaining().size(), 3999);
}

// A refresh whose known files could not be gathered cannot tell new files
// from the library's: it logs the failure, reports no file as new and none as
// gone, and ends as ever.
TEST(KnownPathsFailures, ARefreshWithoutItsKnownFilesLogsAndChangesNothing) {
  if (!kAllocationsFail) GTEST_SKIP() << "the sanitizer's allocator";
  QTemporaryDir dir;
  const QString root = dir.filePath("M");
  ASSERT_TRUE(QDir().mkpath(root));
  for (const char* name : {"known.mp3", "new.mp3"}) {
    QFile file(root + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // The known files' hashes, on the gathering thread: some 160 KB.
  std::vector<TSongPtr> known = songsIn("/gone", 20000);
  known.push_back(SongAtPath(root + "/known.mp3"));
  Log::memory().clear();
  TFileScannerThread thread({root}, TFileScannerThread::MediaMasks(), {}, true);
  int found = 0;
  ScanOutcome outcome;
  bool done = false;
  QObject::connect(&thread, &TFileScannerThread::FilesFound,
                   [&](const QVector<FoundFile>& batch) { found += batch.size(); });
  QObject::connect(&thread, &TFileScannerThread::ScanDone, [&](const ScanOutcome& reported) {
    outcome = reported;
    done = true;
  });
  {
    FailedAllocation failure(100000);
    thread.start();
    thread.GiveKnown(std::move(known));
    ASSERT_TRUE(thread.wait(QDeadlineTimer(60000)));
    EXPECT_TRUE(FailedAllocation::Happened());
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(found, 0);
  EXPECT_TRUE(outcome.missingPaths.isEmpty());
  EXPECT_EQ(outcome.files, 2);
  EXPECT_TRUE(Log::memory().toText().contains("FileScanner: std::bad_alloc"));
}

}  // namespace
