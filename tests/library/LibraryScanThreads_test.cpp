// The rebuild with its tags read on a pool of threads: what it files and
// writes is the walk's order whatever the thread count, and tag edits made
// while it reads are neither lost nor deadlocked.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QStringBuilder>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "library/ImportState.h"
#include "library/LibraryFile.h"
#include "library/LibraryScan.h"
#include "library/MusicRoots.h"
#include "library/ScanSongCreatorCall.h"
#include "library/SongFromFile.h"
#include "library/TagAccess.h"
#include "library/WalkedFilesCall.h"
#include "platform/tags/TagFile.h"
#include "tests/library/FakeScanPartners.h"
#include "tests/library/LibraryTestTarget.h"
#include "tests/library/TagTestFiles.h"
#include "tests/support/TestEnvironment.h"

namespace {
// The tests count on 4 x 8 = 32 files, and the title Song 3-7 looked for below belongs to the last
// song of the last folder.
constexpr int kFolders = 4;
constexpr int kSongsPerFolder = 8;

// kFolders album folders of tagged MP3 files, each with its own title.
QStringList makeTaggedSongs(const MusicFolder& music) {
  const QString templatePath = music.song("template/t.mp3", 1);
  QFile templateFile(templatePath);
  templateFile.open(QIODevice::ReadOnly);
  const QByteArray bytes = templateFile.readAll();
  QFile::remove(templatePath);
  QStringList paths;
  for (int f = 0; f < kFolders; ++f) {
    for (int s = 0; s < kSongsPerFolder; ++s) {
      const QString path =
          music.bytes(QString("Artist %1/Album/%2.mp3").arg(f).arg(s, 2, 10, QChar('0')), bytes);
      // For f = 3 and s = 7 this writes the title Song 3-7, the year 1997 and the track 8 into
      // Artist 3/Album/07.mp3.
      TSong song(QString("Song %1-%2").arg(f).arg(s), QString("Artist %1").arg(f), "Album", path, "Pop",
                 QString::number(1990 + s), QString::number(s + 1), "Rock", 0, 0);
      EXPECT_TRUE(WriteTags(song));
      paths << path;
    }
  }
  return paths;
}

// One rebuild with what it works on. scan is declared last, so it is destroyed first, before the
// library, state, partners and song maker it was given.
struct Rebuild {
  ImportState state;
  RecordingTarget library;
  FakeScanPartners partners;
  std::unique_ptr<ScanSongCreator> createSong;
  std::unique_ptr<LibraryScan> scan;

  // The callable is kept behind ScanSongCreator, so a test can pass a lambda. What that lambda
  // captures by reference must outlive this object.
  template <class Call>
  Rebuild(const MusicRoots& roots, Call call, int readers)
      : createSong(std::make_unique<ScanSongCreatorCall<Call>>(std::move(call))) {
    scan = std::make_unique<LibraryScan>(library, state, roots, partners, *createSong);
    scan->SetTagReaders(readers);
  }
  void run() {
    QEventLoop loop;
    // Connected before the start, so the end cannot be missed. If FindSongs refuses, the assertion
    // leaves run() before loop.exec(), which would otherwise wait for ever.
    QObject::connect(scan.get(), &LibraryScan::ScanFinished, &loop, &QEventLoop::quit);
    ASSERT_TRUE(scan->FindSongs("All"));
    loop.exec();
  }
  QStringList filedPaths() const {
    QStringList paths;
    for (const FiledSong& f : library.filed) paths << f.song->GetFileName();
    return paths;
  }
};
}  // namespace

TEST(LibraryScanThreads, OneTwoAndEightReadersWriteTheSameLibraryFileInTheWalksOrder) {
  ScopedSettings settings;
  MusicFolder music;
  makeTaggedSongs(music);
  MusicRoots roots;
  roots.AddRow({"Rock", music.root(), true});
  const SongFileContext context = music.context();

  QStringList walkOrder;
  std::atomic<bool> noStop{false};
  WalkedFilesCall inOrder(
      [&](const QString&, const QString& folder, QStringView name) { walkOrder << folder % name; });
  TFileScannerThread::Walk({music.root()}, TFileScannerThread::MediaMasks(), noStop, inOrder, nullptr);
  ASSERT_EQ(walkOrder.size(), kFolders * kSongsPerFolder);

  QByteArray first;
  for (const int readers : {1, 2, 8}) {
    SCOPED_TRACE(readers);
    // With more than one reader, the walk's first file is made only after its
    // second, so the songs surely come out of the readers out of order.
    std::mutex mutex;
    std::condition_variable secondMade;
    bool second = false;
    auto createSong = [&](const QString& path, const QString& root, const QString& name,
                          const std::atomic<bool>&) {
      // A single reader would wait here for a second file that no other thread can make, so the
      // wait needs at least two. Its 5 seconds bound the test should the second file never be
      // made.
      if (readers > 1 && path == walkOrder.at(0)) {
        std::unique_lock<std::mutex> lock(mutex);
        secondMade.wait_for(lock, std::chrono::seconds(5), [&] { return second; });
      }
      TSongPtr song = CreateSongFromFile(path, root, name, context);
      if (path == walkOrder.at(1)) {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex the waiter holds while it tests the flag, so the wake-up cannot fall
        // between its test and its sleep.
        second = true;
        secondMade.notify_all();
      }
      return song;
    };
    // The last round's file goes first, so what is read back below was written by this round.
    QFile::remove(LibraryFile::DatabasePath());
    Rebuild rebuild(roots, createSong, readers);
    rebuild.run();
    EXPECT_EQ(rebuild.filedPaths(), walkOrder);
    const QByteArray written = readFileBytes(LibraryFile::DatabasePath());
    EXPECT_TRUE(written.contains("Song 3-7"));
    if (first.isNull()) {
      first = written;
    } else {
      EXPECT_EQ(written, first);
    }
  }
}

TEST(LibraryScanThreads, TagEditsDuringARebuildAreKeptAndEveryFileIsFiled) {
  ScopedSettings settings;
  MusicFolder music;
  const QStringList paths = makeTaggedSongs(music);
  MusicRoots roots;
  roots.AddRow({"Rock", music.root(), true});
  const SongFileContext context = music.context();
  Rebuild rebuild(
      roots,
      [&](const QString& path, const QString& root, const QString& name, const std::atomic<bool>&) {
        return CreateSongFromFile(path, root, name, context);
      },
      4);

  // Every fourth song is edited over and over, its rating too, while the
  // readers read the same files.
  constexpr int kRounds = 6;
  // i runs 0, 4, 8 up to 28, so 8 of the 32 songs are edited in each of 6 rounds; the stars go 1,
  // 2, 3, 4, 5, 1.
  std::thread editor([&] {
    for (int round = 0; round < kRounds; ++round) {
      for (int i = 0; i < paths.size(); i += 4) {
        TSong song(QString("Edited %1-%2").arg(i).arg(round), "Editor", "Edits", paths.at(i), "Pop", "2001",
                   "1", "Rock", 0, 0);
        EXPECT_TRUE(WriteTags(song));
        EXPECT_TRUE(WriteRatingTag(song, 1 + round % 5));
      }
    }
  });
  rebuild.run();
  // Edits may go on after the scan has ended; the files are settled only after the join.
  editor.join();

  // Which title the rebuild read for an edited song depends on timing, so the library is checked
  // by count and the final tags in the files themselves.
  EXPECT_EQ(rebuild.library.filed.size(), size_t(paths.size()));
  for (int i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths.at(i).toStdString());
    const TagFile tags(paths.at(i), TagFile::Access::Read);
    ASSERT_TRUE(tags.isOpen());
    if (i % 4 == 0) {
      EXPECT_EQ(tags.title(), QString("Edited %1-%2").arg(i).arg(kRounds - 1));
      EXPECT_EQ(tags.artist(), QStringLiteral("Editor"));
      // The last round is 5, and 1 + 5 % 5 leaves one star.
      EXPECT_EQ(tags.ratingByte(), RatingByteFromStars(1 + (kRounds - 1) % 5));
    } else {
      // paths holds the songs folder by folder, so i = 13 is song 5 of folder 1, titled Song 1-5.
      EXPECT_EQ(tags.title(), QString("Song %1-%2").arg(i / kSongsPerFolder).arg(i % kSongsPerFolder));
    }
  }
}
