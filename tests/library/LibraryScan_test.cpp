/*
 * Runs the folder walk and the library scan over real folders in temporary directories. The walk
 * is checked by itself for order, links, odd kinds of file, bad names and stopping; the scan is
 * checked by what reaches a recording library, the library file, the import state and the log. A
 * scan test makes its folders through the fixture, starts FindSongs and then lets finish() run an
 * event loop until the scan reports its end; results are looked at after that. The log is shared
 * by the tests, so those that search it clear it first.
 */
#include "library/LibraryScan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <functional>

#include "core/LibraryScanMode.h"
#include "core/ProcessValues.h"
#include "library/FoundSongMakerCall.h"
#include "library/ImportState.h"
#include "library/LibraryCleanUp.h"
#include "library/LibraryFile.h"
#include "library/LibraryImport.h"
#include "library/MusicRoots.h"
#include "library/ScanSongCreator.h"
#include "library/SongFromFile.h"
#include "library/TFileScannerThread.h"
#include "library/WalkedFilesCall.h"
#include "platform/log/Log.h"
#include "tests/library/FakeScanPartners.h"
#include "tests/library/LibraryTestTarget.h"
#include "tests/support/CountingSongStop.h"
#include "tests/support/TestEnvironment.h"

namespace {
// One byte is enough content, since the walk goes by name and kind of file and the fixture's songs
// are named from their paths.
void touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  writeFileBytes(path, "x");
}

// Walks the roots on the calling thread and returns the paths in the order found, each with its
// root cut off: root /t/M and file /t/M/A/y.mp3 give /A/y.mp3. With several roots the result does
// not tell which one a file came from.
QStringList walk(const QStringList& roots, ScanOutcome* outcome = nullptr,
                 TFileScannerThread::Listing listing = TFileScannerThread::Listing::AgainBeforeFiles) {
  QStringList found;
  std::atomic<bool> stop{false};
  WalkedFilesCall collect([&](const QString& root, const QString& folder, QStringView name) {
    found << QString(folder % name).mid(root.size());
  });
  TFileScannerThread::Walk(roots, TFileScannerThread::MediaMasks(), stop, collect, outcome, listing);
  return found;
}

// Songs named from their paths: artist = folder, title = file name.
TSongPtr songOf(const QString& path, const QString&, const QString& rootName) {
  // The file is not opened: Rock/Lamps/one.mp3 simply becomes the title one by the artist Lamps.
  const QFileInfo info(path);
  return std::make_shared<TSong>(info.completeBaseName(), info.dir().dirName(), "Album", path, "", "", "",
                                 rootName, 0, 0);
}

// Holds a scan and the things it is given. scan comes last, so it is destroyed before them. It is
// built while roots is still empty; rows that root() adds later are seen by the next FindSongs.
struct ScanFixture : ::testing::Test {
  ScopedSettings settings;
  QTemporaryDir disk;
  MusicRoots roots;
  ImportState state;
  RecordingTarget library;
  FakeScanPartners partners;
  QStringList& hints = partners.hints;
  struct NamedSongs final : ScanSongCreator {
    TSongPtr CreateSong(const QString& path, const QString& root, const QString& rootName,
                        const std::atomic<bool>&) override {
      return songOf(path, root, rootName);
    }
  } createSong;
  std::unique_ptr<LibraryScan> scan;

  ScanFixture() { scan = std::make_unique<LibraryScan>(library, state, roots, partners, createSong); }
  // Makes the folder along with its row, because a root that does not exist is reported as
  // unavailable instead of walked.
  QString root(const QString& name) {
    const QString path = disk.filePath(name);
    QDir().mkpath(path);
    roots.AddRow({name, path, true});
    return path;
  }
  // Runs the event loop until the scan has handed everything over.
  void finish() {
    // A scan that is not running sends no more ScanFinished, so the loop below would never quit.
    if (!scan->Running()) return;
    QEventLoop loop;
    QObject::connect(scan.get(), &LibraryScan::ScanFinished, &loop, &QEventLoop::quit);
    loop.exec();
  }
  // Sorted, so tests need not know the order of filing. Duplicates stay in, so a song filed twice
  // shows up as two entries.
  QStringList titles() const {
    QStringList result;
    for (const FiledSong& f : library.filed) result << f.song->GetTitle();
    result.sort();
    return result;
  }
};
}  // namespace

// Listing each folder once (a refresh) must walk exactly what listing it again
// before its files does (a rebuild): same files, same order, same reports.
struct FileScannerListing : ::testing::TestWithParam<TFileScannerThread::Listing> {};

INSTANTIATE_TEST_SUITE_P(BothListings, FileScannerListing,
                         ::testing::Values(TFileScannerThread::Listing::AgainBeforeFiles,
                                           TFileScannerThread::Listing::Once));

TEST_P(FileScannerListing, WalksFoldersDepthFirstRootLastAndFilesMaskByMask) {
  QTemporaryDir dir;
  const QString m = dir.filePath("M");
  for (const char* file : {"A/x.ogg", "A/y.mp3", "A/A1/z.mp3", "B/w.flac", "B/v.MP3", "r.wv", "q.mp3",
                           "notes.txt", "cover.jpg"}) {
    touch(m + "/" + file);
  }
  QDir(m).mkpath("Live.mp3");  // a folder named like a song
  QDir(m).mkpath("A/A1/A2/Empty");
  touch(m + "/A/A1/A2/deep.ogg");
  ScanOutcome outcome;
  // A folder's own files come before those of its sub-folders, while the root's own files come
  // last. Within a folder the masks decide before the names: y.mp3 precedes x.ogg because mp3 is
  // tried before ogg. v.MP3 shows that letter case does not matter to a mask.
  EXPECT_EQ(walk({m}, &outcome, GetParam()),
            (QStringList{"/A/y.mp3", "/A/x.ogg", "/A/A1/z.mp3", "/A/A1/A2/deep.ogg", "/B/v.MP3", "/B/w.flac",
                         "/q.mp3", "/r.wv"}));
  EXPECT_EQ(outcome.files, 8);
  EXPECT_EQ(outcome.folders, 7);  // M, A, A1, A2, Empty, B and Live.mp3
}

TEST_P(FileScannerListing, LinkedFolderLoopsEndAndOfflineRootsAreReported) {
  QTemporaryDir dir;
  const QString m = dir.filePath("M");
  touch(m + "/A/a.mp3");
  // back leads from A up to M, a loop, and again is a second way into A. A folder already walked
  // is not entered twice, so a.mp3 is found once, under A.
  ASSERT_TRUE(QFile::link(m, m + "/A/back"));
  ASSERT_TRUE(QFile::link(m + "/A", m + "/again"));
  QDir(dir.path()).mkpath("Empty");
  ScanOutcome outcome;
  EXPECT_EQ(walk({dir.filePath("Gone"), m, dir.filePath("Empty")}, &outcome, GetParam()),
            QStringList{"/A/a.mp3"});
  // A root that exists but holds nothing counts as unavailable too, as the mount point of an
  // unmounted disk would look just like that.
  EXPECT_EQ(outcome.unavailableRoots, (QStringList{dir.filePath("Gone"), dir.filePath("Empty")}));
}

// A folder reached by a link before its own place is walked under the link's
// name and only there, however the listing was shared out among threads.
TEST_P(FileScannerListing, AFolderLinkedBeforeItsPlaceIsWalkedUnderTheLink) {
  QTemporaryDir dir;
  const QString m = dir.filePath("M");
  touch(m + "/Z/z.mp3");
  touch(m + "/Z/Deep/d.mp3");
  // The 20 folders give the listing work to share out, and their names sort between 0link and Z.
  // With the two songs of Z that makes 22 files.
  for (int i = 0; i < 20; ++i) touch(m + QString("/Y%1/y.mp3").arg(i, 2, 10, QChar('0')));
  ASSERT_TRUE(QFile::link(m + "/Z", m + "/0link"));
  // Thread timing differs from run to run, so the same tree is walked five times and must give the
  // same answer each time.
  for (int round = 0; round < 5; ++round) {
    const QStringList found = walk({m}, nullptr, GetParam());
    ASSERT_EQ(found.size(), 22);
    EXPECT_EQ(found.mid(0, 2), (QStringList{"/0link/z.mp3", "/0link/Deep/d.mp3"}));
    EXPECT_FALSE(found.join(' ').contains("/Z/"));
  }
}

TEST(FileScanner, OnlyRegularFilesAndLinksToThemAreSongs) {
  QTemporaryDir dir;
  const QString m = dir.filePath("M");
  touch(m + "/real.mp3");
  // Each entry makes one odd thing with a song's name and returns whether that worked, so that a
  // failed setup stops the test instead of passing for a skipped file.
  struct Entry {
    const char* name;
    std::function<bool(const QByteArray& path)> make;
  } entries[] = {
      {"fifo.mp3", [](const QByteArray& path) { return ::mkfifo(path.constData(), 0644) == 0; }},
      {"socket.mp3",
       [](const QByteArray& path) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // sun_path is a short fixed array. The path must leave room for its ending zero, which
         // the zeroed address already supplies, as memcpy copies the characters alone.
         if (fd < 0 || size_t(path.size()) >= sizeof(address.sun_path)) return false;
         std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
         // bind creates the socket's name in the folder, and that name stays there after the
         // descriptor is closed.
         const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
         ::close(fd);
         return bound;
       }},
      {"dangling.mp3",
       [&](const QByteArray& path) { return ::symlink("nowhere.mp3", path.constData()) == 0; }},
      {"zero.mp3", [](const QByteArray& path) { return ::symlink("/dev/zero", path.constData()) == 0; }},
      {"linked.mp3", [](const QByteArray& path) { return ::symlink("real.mp3", path.constData()) == 0; }},
  };
  for (const Entry& entry : entries)
    ASSERT_TRUE(entry.make(QFile::encodeName(m + "/" + entry.name))) << entry.name;
  Log::memory().clear();
  ScanOutcome outcome;
  EXPECT_EQ(walk({m}, &outcome), (QStringList{"/linked.mp3", "/real.mp3"}));
  // The FIFO, the socket, the link to nothing and the link to a device; the link to real.mp3 is a
  // song like its target.
  EXPECT_EQ(outcome.notRegular, 4);
  const QString log = Log::memory().toText();
  for (const char* name : {"fifo.mp3", "socket.mp3", "dangling.mp3", "zero.mp3"}) {
    EXPECT_TRUE(log.contains(QString("Not a regular file, skipped <%1/%2>").arg(m, name))) << name;
  }
  // With the real song factory reading tags, the scan ends: the FIFO, which
  // would block whoever opens it, is never opened.
  SongFileContext context;
  context.useTags = true;
  // Atomic because the maker counts on the scanner's thread while the test reads on its own.
  std::atomic<int> made{0};
  FoundSongMakerCall maker([&](const QString& root, const QString& path) {
    ++made;
    return CreateSongFromFile(path, root, "M", context);
  });
  TFileScannerThread thread({m}, TFileScannerThread::MediaMasks(), &maker);
  thread.start();
  // The time limit turns a blocked open into a failed test; a plain wait() would hang with it.
  ASSERT_TRUE(thread.wait(QDeadlineTimer(60000)));
  EXPECT_EQ(made, 2);
}

TEST(FileScanner, NamesThatAreNotUtf8AreLoggedAndCounted) {
  QTemporaryDir dir;
  const QByteArray m = QFile::encodeName(dir.filePath("M"));
  touch(dir.filePath("M/good.mp3"));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("M")));
  // The byte FF occurs nowhere in valid UTF-8, and E9 below starts a sequence that nothing
  // continues. Both names are made with system calls on raw bytes, since a QString could not carry
  // them unchanged.
  const int fd = ::open((m + "/bad\xFF.mp3").constData(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ::close(fd);
  ASSERT_EQ(::mkdir((m + "/Caf\xE9").constData(), 0755), 0);
  Log::memory().clear();
  ScanOutcome outcome;
  EXPECT_EQ(walk({dir.filePath("M")}, &outcome), QStringList{"/good.mp3"});
  // One file and one folder: a folder with such a name is skipped as a whole and counts once.
  EXPECT_EQ(outcome.badNames, 2);
  const QString log = Log::memory().toText();
  // The log shows the bad byte as the four characters \xFF, hence the doubled backslash here.
  EXPECT_TRUE(
      log.contains(QString("Name is not valid UTF-8, skipped <%1/bad\\xFF.mp3>").arg(dir.filePath("M"))));
  EXPECT_TRUE(log.contains(QString("Name is not valid UTF-8, skipped <%1/Caf\\xE9>").arg(dir.filePath("M"))));

  // The scan's closing line counts them.
  TFileScannerThread thread({dir.filePath("M")}, TFileScannerThread::MediaMasks(), {});
  thread.start();
  thread.wait();
  EXPECT_TRUE(Log::memory().toText().contains("2 names not valid UTF-8"));
  // Qt cannot name them, so its temporary folder cannot remove them.
  ::unlink((m + "/bad\xFF.mp3").constData());
  ::rmdir((m + "/Caf\xE9").constData());
}

TEST(FileScanner, StopEndsTheWalk) {
  QTemporaryDir dir;
  for (int i = 0; i < 5; ++i) touch(dir.filePath(QString("M/%1/a.mp3").arg(i)));
  std::atomic<bool> stop{false};
  int found = 0;
  // The comparison is made first, then stored: stop becomes false at the first file and true at
  // the second. A walk that went on regardless would clear the flag again at the third and run to
  // 5.
  WalkedFilesCall stopAtTwo([&](const QString&, const QString&, QStringView) { stop = ++found == 2; });
  TFileScannerThread::Walk({dir.filePath("M")}, TFileScannerThread::MediaMasks(), stop, stopAtTwo, nullptr);
  EXPECT_EQ(found, 2);
}

TEST_F(ScanFixture, FirstStartWithoutLibraryFileScansAndBecomesReady) {
  const QString rock = root("Rock");
  touch(rock + "/Lamps/one.mp3");
  touch(rock + "/Lamps/two.ogg");
  touch(rock + "/Lamps/three}|{bad.mp3");  // a name the library file cannot hold
  CountingSongStop songStop;
  LibraryImport importer(state, library, songStop);
  LibraryImportInput input;
  input.rootPaths = roots.GetRootPaths(true);
  input.rootNames = roots.GetRootNames(true);
  input.rowCaptions = roots.RowCaptions();
  importer.ImportLibrary(input);
  // With no library file to import, the importer asks for a full scan instead of reporting that it
  // is done.
  ASSERT_EQ(state.Value(), ImportState::kRefreshAll);
  // In this state the tick calls its first callback, which starts the scan. The scan's end sets
  // kImportDone, and a second tick is needed to reach kApplicationReady.
  state.TickImportCheck([this] { return scan->FindSongs("All"); }, {});
  EXPECT_EQ(LibraryScanMode, 1);
  finish();
  EXPECT_EQ(LibraryScanMode, 0);
  EXPECT_EQ(state.Value(), ImportState::kImportDone);
  state.TickImportCheck({}, {});
  EXPECT_EQ(state.Value(), ImportState::kApplicationReady);
  EXPECT_EQ(titles(), (QStringList{"one", "two"}));
  EXPECT_EQ(library.shown, (QStringList{"0:1", "1:1"}));
  const QByteArray written = readFileBytes(LibraryFile::DatabasePath());
  // Two lines for two songs: the name containing the field separator was left out of the file as
  // well as the library.
  EXPECT_EQ(written.count("\r\n"), 2);
  EXPECT_TRUE(written.contains("/Lamps/one.mp3}|{"));
}

TEST_F(ScanFixture, RefreshAddsAndRemovesChangesOnceAndNeverDuplicates) {
  const QString rock = root("Rock");
  for (const char* f : {"a/keep.mp3", "a/gone.mp3", "b/stay.mp3"}) touch(rock + "/" + f);
  ASSERT_TRUE(scan->FindSongs("All"));
  finish();
  // This rating is set on the library's song alone. Finding 5 after the refresh shows that the
  // song was kept and not made anew from its path.
  library.GetSong(rock + "/a/keep.mp3")->SetRating(5);
  // A song the walk cannot reach (no media mask) whose file exists stays single.
  touch(rock + "/a/extra.mid");
  library.AddSong("a", "Album", songOf(rock + "/a/extra.mid", rock, "Rock"), false);

  QFile::remove(rock + "/a/gone.mp3");
  touch(rock + "/a/new1.mp3");
  touch(rock + "/c/new2.flac");
  Log::memory().clear();
  ASSERT_TRUE(scan->FindSongs("Refresh_All"));
  EXPECT_EQ(LibraryScanMode, 2);
  finish();
  // The three are gone.mp3 removed and new1 and new2 added. keep, stay and extra do not count, and
  // the second refresh, with nothing left to do, logs no such line.
  EXPECT_TRUE(Log::memory().toText().contains("Found 3 changes while refreshing"));
  EXPECT_EQ(titles(), (QStringList{"extra", "keep", "new1", "new2", "stay"}));
  EXPECT_EQ(library.GetSong(rock + "/a/keep.mp3")->GetRating(), 5);

  Log::memory().clear();
  ASSERT_TRUE(scan->FindSongs("Refresh_All"));
  finish();
  EXPECT_EQ(titles(), (QStringList{"extra", "keep", "new1", "new2", "stay"}));
  EXPECT_FALSE(Log::memory().toText().contains("changes while refreshing"));
}

namespace {
// Root may read any folder; this takes that power away from the calling
// thread (and the threads it starts) while it lives, so a folder of mode 000
// really cannot be listed.
class NoReadOverride {
 public:
  NoReadOverride() {
    // If the capabilities cannot be read, nothing is changed and dropped_ stays false, so the
    // destructor has nothing to restore.
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    // Both bits lie in the first of the two 32-bit words. Only the effective set is cut; the
    // permitted set keeps them, which is what lets the destructor raise them again.
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~NoReadOverride() {
    if (dropped_) ::syscall(SYS_capset, &header_, saved_);
  }

 private:
  // A process id of 0 means the calling thread, so the object must be destroyed on the thread that
  // made it.
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};
}  // namespace

TEST_F(ScanFixture, WhatCannotBeListedKeepsItsSongs) {
  // The operator's rebuild starts from an emptied library; a refresh compares.
  struct Case {
    const char* name;
    const char* mode;
    bool lockSubFolder;  // else the second root goes away
  } cases[] = {
      {"refresh, root unmounted", "Refresh_All", false},
      {"rebuild, root unmounted", "All", false},
      {"refresh, sub-folder of mode 000", "Refresh_All", true},
      {"rebuild, sub-folder of mode 000", "All", true},
  };
  const QString rock = root("Rock");
  const QString usb = root("Usb");
  const QString locked = rock + "/locked";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    touch(rock + "/a.mp3");
    touch(locked + "/b.mp3");
    touch(usb + "/x/c.mp3");
    // Assigned in place, not replaced by another object, because scan was built with this one.
    library = RecordingTarget();
    ASSERT_TRUE(scan->FindSongs("All"));
    finish();
    ASSERT_EQ(titles(), (QStringList{"a", "b", "c"}));
    const QString away = c.lockSubFolder ? locked : usb;
    if (c.lockSubFolder) {
      ASSERT_TRUE(QFile::setPermissions(locked, {}));
    } else {
      ASSERT_TRUE(QDir(usb).removeRecursively());
    }
    hints.clear();
    Log::memory().clear();
    // From here the library itself cannot supply the song that is out of reach, but the library
    // file of the scan just done still lists all three.
    if (QString(c.mode) == "All") library = RecordingTarget();
    {
      NoReadOverride noOverride;
      // Checks that the folder really is closed to this thread: a readable one would list at least
      // its dot entries. Permissions come back before the skip so that the temporary folder can be
      // removed.
      if (c.lockSubFolder && QDir(locked).entryList().size() > 0) {
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running as root without a way to give up reading every folder";
      }
      ASSERT_TRUE(scan->FindSongs(c.mode));
      // The scan must end inside this block, while the reading power is still given up.
      finish();
    }
    // Opened again for the refresh below and for the next case, which writes b.mp3 there once
    // more.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(titles(), (QStringList{"a", "b", "c"}));
    const QByteArray written = readFileBytes(LibraryFile::DatabasePath());
    EXPECT_EQ(written.count("\r\n"), 3);
    EXPECT_TRUE(written.contains(away.toUtf8()));
    EXPECT_TRUE(Log::memory().toText().contains("not available")) << Log::memory().toText().toStdString();
    ASSERT_EQ(hints.size(), 1);
    EXPECT_TRUE(hints[0].startsWith("Some of your music roots are unavailable!"));
    // The hint names the very folder that could not be listed, so for the locked case it is the
    // sub-folder and not its root.
    EXPECT_TRUE(hints[0].contains(away));
    // Back in place, the next refresh finds everything as it was.
    touch(usb + "/x/c.mp3");
    ASSERT_TRUE(scan->FindSongs("Refresh_All"));
    finish();
    EXPECT_EQ(titles(), (QStringList{"a", "b", "c"}));
  }
}

TEST_F(ScanFixture, NoRootStartsNothingAndStopAtExitJoinsTheWalk) {
  EXPECT_FALSE(scan->FindSongs("All"));
  EXPECT_EQ(LibraryScanMode, 0);
  const QString rock = root("Rock");
  // 300 folders make it likely that the stop arrives while the walk is still under way.
  for (int i = 0; i < 300; ++i) touch(rock + QString("/%1/s.mp3").arg(i));
  ASSERT_TRUE(scan->FindSongs("All"));
  bool finished = false;
  QObject::connect(scan.get(), &LibraryScan::ScanFinished, [&] { finished = true; });
  scan->StopAndWait();
  EXPECT_FALSE(scan->Running());
  EXPECT_EQ(LibraryScanMode, 0);
  // Delivers whatever the stopped scan may have left queued, so a late ScanFinished would be
  // noticed here.
  QCoreApplication::processEvents();
  EXPECT_FALSE(finished);
  EXPECT_FALSE(QFile::exists(LibraryFile::DatabasePath()));
}

TEST_F(ScanFixture, ExitDuringARebuildKeepsTheLibraryFileAndAStoppedWalkDeliversNothing) {
  const QString rock = root("Rock");
  for (int i = 0; i < 50; ++i) touch(rock + QString("/%1/s.mp3").arg(i));
  ASSERT_TRUE(scan->FindSongs("All"));
  finish();
  const QByteArray complete = readFileBytes(LibraryFile::DatabasePath());
  ASSERT_EQ(complete.count("\r\n"), 50);

  // The operator's rebuild empties the library first; the exit comes before its walk ends.
  library = RecordingTarget();
  ASSERT_TRUE(scan->FindSongs("All"));
  // A global flag: it has to be reset right after the clean-up, or the scans that follow would run
  // as if the program were closing.
  ApplicationClosing = true;
  EXPECT_FALSE(LibraryCleanUp::CleanUpAtExit(nullptr, scan.get(), library, state));
  ApplicationClosing = false;
  // The library in memory was empty or half filled at the exit; writing it would have replaced 50
  // good lines with fewer.
  EXPECT_EQ(readFileBytes(LibraryFile::DatabasePath()), complete);

  // Whatever the stopped walk had handed over stays out of the next scan.
  ASSERT_TRUE(scan->FindSongs("All"));
  finish();
  // Exactly 50: songs left over from the stopped walk would have raised the count.
  EXPECT_EQ(library.filed.size(), 50u);
  EXPECT_EQ(readFileBytes(LibraryFile::DatabasePath()), complete);
}

TEST_F(ScanFixture, RefreshSeesAFileRenamedOnlyInLetterCase) {
  const QString rock = root("Rock");
  touch(rock + "/a/song.mp3");
  ASSERT_TRUE(scan->FindSongs("All"));
  finish();
  ASSERT_TRUE(QFile::rename(rock + "/a/song.mp3", rock + "/a/Song.mp3"));
  ASSERT_TRUE(scan->FindSongs("Refresh_All"));
  finish();
  // The two spellings are different paths, so the old song must go and the new one come; one song
  // left shows that both happened.
  ASSERT_EQ(library.filed.size(), 1u);
  EXPECT_EQ(library.filed[0].song->GetFileName(), rock + "/a/Song.mp3");
}

namespace {
// What happens to the folders between a rebuild and a refresh, and whether
// the library then changed: only then is it sorted and written again.
struct RefreshChange {
  const char* name;
  // A plain function pointer, so the lambdas in the table capture nothing and get what they need
  // as arguments.
  void (*change)(FakeScanPartners& partners, RecordingTarget& library, const QString& rock,
                 const QString& usb);
  bool changed;
  int linesAfter;  // Library.db's songs after the refresh
};
// GoogleTest finds this by its name and prints the case's name in messages instead of the struct's
// bytes.
void PrintTo(const RefreshChange& c, std::ostream* os) { *os << c.name; }

struct RefreshWrites : ScanFixture, ::testing::WithParamInterface<RefreshChange> {};

// Each case starts from three songs, one and two under Rock and four under Usb, so an added song
// gives 4 lines and a removed one 2.
const RefreshChange kRefreshChanges[] = {
    {"NothingChanged", [](FakeScanPartners&, RecordingTarget&, const QString&, const QString&) {}, false, 3},
    {"RootAwaySongsKept",
     [](FakeScanPartners&, RecordingTarget&, const QString&, const QString& usb) {
       QDir(usb).removeRecursively();
     },
     false, 3},
    // Found but never filed: the library file could not hold the name.
    {"NewNameTheFileCannotHold",
     [](FakeScanPartners&, RecordingTarget&, const QString& rock, const QString&) {
       touch(rock + "/a/x}|{y.mp3");
     },
     false, 3},
    // Found gone, but the song sounding now stays.
    {"SoundingSongsFileGone",
     [](FakeScanPartners& partners, RecordingTarget& library, const QString& rock, const QString&) {
       // The song is fetched while the library still has it, and made the current one before its
       // file goes.
       partners.currentSong = library.GetSong(rock + "/a/one.mp3");
       QFile::remove(rock + "/a/one.mp3");
     },
     false, 3},
    {"OneSongAdded",
     [](FakeScanPartners&, RecordingTarget&, const QString& rock, const QString&) {
       touch(rock + "/b/three.mp3");
     },
     true, 4},
    {"OneSongGone",
     [](FakeScanPartners&, RecordingTarget&, const QString& rock, const QString&) {
       QFile::remove(rock + "/a/two.mp3");
     },
     true, 2},
};
}  // namespace

INSTANTIATE_TEST_SUITE_P(Changes, RefreshWrites, ::testing::ValuesIn(kRefreshChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RefreshWrites, OnlyARefreshThatChangedTheLibrarySortsAndWritesIt) {
  const RefreshChange& c = GetParam();
  const QString rock = root("Rock");
  const QString usb = root("Usb");
  for (const char* f : {"a/one.mp3", "a/two.mp3"}) touch(rock + "/" + f);
  touch(usb + "/x/four.mp3");
  ASSERT_TRUE(scan->FindSongs("All"));
  finish();
  const QString db = LibraryFile::DatabasePath();
  const QByteArray before = readFileBytes(db);
  ASSERT_EQ(before.count("\r\n"), 3);
  // The first scan found no earlier file to back up, so a backup seen after the refresh proves
  // that the refresh wrote the file.
  ASSERT_FALSE(QFile::exists(LibraryFile::BackupPath()));
  // An old time: any write of the file gives it another.
  const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
  {
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
  }
  // The rebuild has already sorted and called its partners, so the refresh is measured against
  // these counts.
  const int sorts = library.sorts;
  const int afterScans = partners.afterScans;

  c.change(partners, library, rock, usb);
  ASSERT_TRUE(scan->FindSongs("Refresh_All"));
  finish();

  // The partners are told of the end of each refresh, even of one that changed nothing.
  EXPECT_EQ(partners.afterScans, afterScans + 1);
  // Each BeginUpdate must have met its EndUpdate, including on the path that skips the sorting.
  EXPECT_EQ(library.updateDepth, 0);
  EXPECT_EQ(LibraryScanMode, 0);
  EXPECT_EQ(int(library.filed.size()), c.linesAfter);
  EXPECT_EQ(library.sorts, sorts + (c.changed ? 1 : 0));
  // Unchanged cases must keep the 2001 time and changed ones must lose it, so both directions are
  // checked in one line.
  EXPECT_EQ(QFileInfo(db).lastModified().toUTC() == old, !c.changed);
  EXPECT_EQ(QFile::exists(LibraryFile::BackupPath()), c.changed);
  const QByteArray after = readFileBytes(db);
  EXPECT_EQ(after.count("\r\n"), c.linesAfter);
  if (!c.changed) {
    EXPECT_EQ(after, before);
  }
}
