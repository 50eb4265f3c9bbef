// Looking for songs' cover pictures beside them, as the library browser does
// while it paints and the cover thread does in the background: a folder is
// listed once for all its songs, a pipe or device named like a cover never
// blocks the look-up, and a library scan shows a picture dropped in since.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include "core/CompanionFolderCache.h"
#include "core/ProcessValues.h"
#include "library/ImportState.h"
#include "library/LibraryScan.h"
#include "library/MusicRoots.h"
#include "library/ScanSongCreatorCall.h"
#include "library/TCoverHandler.h"
#include "platform/log/Log.h"
#include "tests/library/FakeScanPartners.h"
#include "tests/library/LibraryTestTarget.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr QRgb kCoverColour = qRgb(200, 40, 40);

void writeRedCover(const QString& path) {
  QImage picture(64, 64, QImage::Format_RGB32);
  picture.fill(kCoverColour);
  ASSERT_TRUE(picture.save(path, "JPG"));
}

TSongPtr untaggedSongAt(const QString& path) {
  return std::make_shared<TSong>(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("B"), path,
                                 QString(), QString(), QString(), QStringLiteral("Rock"), 0, 0);
}

bool isRedCover(QRgb pixel) {
  return qAbs(qRed(pixel) - qRed(kCoverColour)) < 24 && qAbs(qGreen(pixel) - qGreen(kCoverColour)) < 24 &&
         qAbs(qBlue(pixel) - qBlue(kCoverColour)) < 24;
}

int logCount(const QString& text) { return Log::memory().toText().count(text); }

// Runs work on a thread of its own and waits a bounded time for it: a look-up
// stuck in open() or read() fails the test instead of hanging it. A pipe still
// blocking is then opened for writing and closed, which ends its reader; a
// look-up that never ends (reading a device) ends the test program.
bool finishesWithin(std::chrono::seconds limit, const std::function<void()>& work,
                    const QString& pipeToRelease = QString()) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread([work, done] {
    work();
    done->set_value();
  }).detach();
  if (finished.wait_for(limit) == std::future_status::ready) return true;
  // Each look-up that opens the pipe blocks anew: release them as they come.
  for (int turn = 0; turn < 100; ++turn) {
    if (!pipeToRelease.isEmpty()) {
      const int writer = ::open(QFile::encodeName(pipeToRelease).constData(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    if (finished.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready) return false;
  }
  // The thread still uses the test's objects: nothing safe is left to do.
  std::fputs("A cover look-up never returned\n", stderr);
  std::_Exit(1);
}

// A cover cache with no fallback pictures (a coverless song gets a blank
// square), and a clean folder-listing cache.
class CoverSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    previousAppDir_ = APPDIR;
    APPDIR = appDir_.path();
    covers_.SetEmbeddedCoversShown(false);
    CompanionFolderCache::ResetForTest();
    Log::memory().clear();
  }
  void TearDown() override {
    APPDIR = previousAppDir_;
    CompanionFolderCache::ResetForTest();
  }

  QString folder(const QString& relative) {
    const QString path = music_.filePath(relative);
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
  }
  QImage cover(const TSongPtr& song, int size) {
    covers_.Lock();
    const QImage image = covers_.GetCover(song, size);
    covers_.Unlock();
    return image;
  }

  ScopedDataDir data_;
  QTemporaryDir appDir_;
  QTemporaryDir music_;
  QString previousAppDir_;
  TCoverHandler covers_;
};

}  // namespace

TEST_F(CoverSearch, TheSongsOfOneFolderShareItsListing) {
  constexpr int kSongs = 5000;
  const struct {
    const char* name;
    const char* picture;  // beside the songs, or none
    int listings;
  } cases[] = {
      {"no picture at all", nullptr, 1},
      // Once more after the first song has written the album thumbnail beside them.
      {"a folder cover in another case", "Folder.JPG", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CompanionFolderCache::ResetForTest();
    covers_.ClearCoverCache();
    const QString album = folder(QString::fromUtf8(c.name));
    std::vector<TSongPtr> songs;
    for (int i = 0; i < kSongs; ++i) {
      const QString path = album + QStringLiteral("/%1 untagged.mp3").arg(i, 4, 10, QLatin1Char('0'));
      QFile(path).open(QIODevice::WriteOnly);
      songs.push_back(untaggedSongAt(path));
    }
    if (c.picture) writeRedCover(album + u'/' + QString::fromUtf8(c.picture));
    int shown = 0;
    for (const TSongPtr& song : songs) {
      const QImage image = cover(song, 32);
      ASSERT_FALSE(image.isNull());
      if (song->CoverCached && isRedCover(image.pixel(16, 16))) ++shown;
    }
    EXPECT_EQ(shown, c.picture ? kSongs : 0);
    EXPECT_EQ(CompanionFolderCache::ListingsMade(), c.listings);
  }
}

TEST_F(CoverSearch, EntriesNamedLikeACoverThatAreNoRegularFilesArePassedOver) {
  const struct {
    const char* name;
    const char* entry;
    std::function<bool(const QString& path)> make;
    bool isPipe;
  } cases[] = {
      {"pipe", "Folder.jpg", [](const QString& p) { return ::mkfifo(QFile::encodeName(p), 0644) == 0; },
       true},
      {"pipe, other case", "folder.JPG",
       [](const QString& p) { return ::mkfifo(QFile::encodeName(p), 0644) == 0; }, true},
      {"folder", "Folder.jpg", [](const QString& p) { return QDir().mkdir(p); }, false},
      {"link to a device", "folder.jpg", [](const QString& p) { return QFile::link("/dev/zero", p); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString album = folder(QStringLiteral("Album ") + QString::fromUtf8(c.name));
    const QString entry = album + u'/' + QString::fromUtf8(c.entry);
    ASSERT_TRUE(c.make(entry));
    const std::vector<TSongPtr> songs = {untaggedSongAt(album + QStringLiteral("/a.mp3")),
                                         untaggedSongAt(album + QStringLiteral("/b.mp3"))};
    QStringList thumbnails;
    const bool returned = finishesWithin(
        std::chrono::seconds(5),
        [&] {
          // Twice over, as paints repeat: the log line is still written once.
          for (int turn = 0; turn < 2; ++turn) {
            for (const TSongPtr& song : songs) {
              cover(song, 32);
              thumbnails << song->GetCoverThumbnail();
            }
          }
        },
        c.isPipe ? entry : QString());
    ASSERT_TRUE(returned) << "the look-up blocked on " << c.entry;
    EXPECT_EQ(thumbnails, QStringList(4, QStringLiteral("0")));
    for (const TSongPtr& song : songs) EXPECT_FALSE(song->CoverCached);
    EXPECT_EQ(logCount(QStringLiteral("passed over")), 1) << Log::memory().toText().toStdString();
    EXPECT_EQ(logCount(entry), 1);
    Log::memory().clear();
  }
}

TEST_F(CoverSearch, ACoverDroppedInAfterTheListingIsFound) {
  const QString album = folder(QStringLiteral("Album"));
  const QString path = album + QStringLiteral("/a.mp3");
  // Made an hour ago: the drop-in below changes the folder's time within any
  // tick of the file system's clock.
  const timespec anHourAgo{::time(nullptr) - 3600, 0};
  const struct timespec times[2] = {anHourAgo, anHourAgo};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(album).constData(), times, 0), 0);
  EXPECT_EQ(untaggedSongAt(path)->GetCoverThumbnail(), QStringLiteral("0"));
  writeRedCover(album + QStringLiteral("/Folder.JPG"));
  EXPECT_EQ(untaggedSongAt(path)->GetCoverThumbnail(), album + QStringLiteral("/Album_thumb.jpg"));
}

TEST_F(CoverSearch, AScanShowsACoverDroppedInSinceTheFolderWasListed) {
  ScopedSettings settings;
  MusicRoots roots;
  ImportState state;
  RecordingTarget library;
  FakeScanPartners partners;
  ScanSongCreatorCall untagged([](const QString& path, const QString&, const QString&,
                                  const std::atomic<bool>&) { return untaggedSongAt(path); });
  LibraryScan scan(library, state, roots, partners, untagged);
  const QString album = folder(QStringLiteral("Rock/Album"));
  roots.AddRow({QStringLiteral("Rock"), music_.filePath(QStringLiteral("Rock")), true});
  const QString path = album + QStringLiteral("/a.mp3");
  QFile(path).open(QIODevice::WriteOnly);
  // The folder last changed an hour ago: its time says whether it changed since.
  const timespec anHourAgo{::time(nullptr) - 3600, 0};
  const struct timespec times[2] = {anHourAgo, anHourAgo};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(album).constData(), times, 0), 0);

  EXPECT_EQ(untaggedSongAt(path)->GetCoverThumbnail(), QStringLiteral("0"));
  // Dropped in on a file system whose folder times do not change.
  writeRedCover(album + QStringLiteral("/FOLDER.jpg"));
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(album).constData(), times, 0), 0);
  EXPECT_EQ(untaggedSongAt(path)->GetCoverThumbnail(), QStringLiteral("0")) << "the folder's listing is kept";

  ASSERT_TRUE(scan.FindSongs(QStringLiteral("All")));
  if (scan.Running()) {
    QEventLoop loop;
    QObject::connect(&scan, &LibraryScan::ScanFinished, &loop, &QEventLoop::quit);
    loop.exec();
  }
  EXPECT_EQ(untaggedSongAt(path)->GetCoverThumbnail(), album + QStringLiteral("/Album_thumb.jpg"));
}
