#include "library/LibraryScan.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include "core/LibraryScanMode.h"
#include "core/ProcessValues.h"
#include "library/ImportState.h"
#include "library/LibraryCleanUp.h"
#include "library/LibraryFile.h"
#include "library/LibraryImport.h"
#include "library/MusicRoots.h"
#include "library/TFileScannerThread.h"
#include "platform/log/Log.h"
#include "tests/library/LibraryTestTarget.h"
#include "tests/support/TestEnvironment.h"

namespace {
void touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  writeFileBytes(path, "x");
}

QStringList walk(const QStringList& roots, ScanOutcome* outcome = nullptr) {
  QStringList found;
  std::atomic<bool> stop{false};
  TFileScannerThread::Walk(
      roots, TFileScannerThread::MediaMasks(), stop,
      [&](const QString& root, const QString& path) { found << path.mid(root.size()); }, outcome);
  return found;
}

// Songs named from their paths: artist = folder, title = file name.
TSongPtr songOf(const QString& path, const QString&, const QString& rootName) {
  const QFileInfo info(path);
  return std::make_shared<TSong>(info.completeBaseName(), info.dir().dirName(), "Album", path, "", "", "",
                                 rootName, 0, 0);
}

struct ScanFixture : ::testing::Test {
  ScopedSettings settings;
  QTemporaryDir disk;
  MusicRoots roots;
  ImportState state;
  RecordingTarget library;
  QStringList hints;
  std::unique_ptr<LibraryScan> scan;

  ScanFixture() {
    LibraryScanHooks hooks;
    hooks.createSong = &songOf;
    hooks.sortMode = [] { return 1; };
    hooks.hint = [this](const QString&, const QString& text) { hints << text; };
    scan = std::make_unique<LibraryScan>(library, state, roots, hooks);
  }
  QString root(const QString& name) {
    const QString path = disk.filePath(name);
    QDir().mkpath(path);
    roots.AddRow({name, path, true});
    return path;
  }
  // Runs the event loop until the scan has handed everything over.
  void finish() {
    if (!scan->Running()) return;
    QEventLoop loop;
    QObject::connect(scan.get(), &LibraryScan::ScanFinished, &loop, &QEventLoop::quit);
    loop.exec();
  }
  QStringList titles() const {
    QStringList result;
    for (const FiledSong& f : library.filed) result << f.song->GetTitle();
    result.sort();
    return result;
  }
};
}  // namespace

TEST(FileScanner, WalksFoldersDepthFirstRootLastAndFilesMaskByMask) {
  QTemporaryDir dir;
  const QString m = dir.filePath("M");
  for (const char* file : {"A/x.ogg", "A/y.mp3", "A/A1/z.mp3", "B/w.flac", "B/v.MP3", "r.wv", "q.mp3",
                           "notes.txt", "cover.jpg"}) {
    touch(m + "/" + file);
  }
  QDir(m).mkpath("Live.mp3");  // a folder named like a song
  EXPECT_EQ(walk({m}),
            (QStringList{"/A/y.mp3", "/A/x.ogg", "/A/A1/z.mp3", "/B/v.MP3", "/B/w.flac", "/q.mp3", "/r.wv"}));
}

TEST(FileScanner, LinkedFolderLoopsEndAndOfflineRootsAreReported) {
  QTemporaryDir dir;
  const QString m = dir.filePath("M");
  touch(m + "/A/a.mp3");
  ASSERT_TRUE(QFile::link(m, m + "/A/back"));
  ASSERT_TRUE(QFile::link(m + "/A", m + "/again"));
  QDir(dir.path()).mkpath("Empty");
  ScanOutcome outcome;
  EXPECT_EQ(walk({dir.filePath("Gone"), m, dir.filePath("Empty")}, &outcome), QStringList{"/A/a.mp3"});
  EXPECT_EQ(outcome.unavailableRoots, (QStringList{dir.filePath("Gone"), dir.filePath("Empty")}));
}

TEST(FileScanner, StopEndsTheWalk) {
  QTemporaryDir dir;
  for (int i = 0; i < 5; ++i) touch(dir.filePath(QString("M/%1/a.mp3").arg(i)));
  std::atomic<bool> stop{false};
  int found = 0;
  TFileScannerThread::Walk(
      {dir.filePath("M")}, TFileScannerThread::MediaMasks(), stop,
      [&](const QString&, const QString&) { stop = ++found == 2; }, nullptr);
  EXPECT_EQ(found, 2);
}

TEST_F(ScanFixture, FirstStartWithoutLibraryFileScansAndBecomesReady) {
  const QString rock = root("Rock");
  touch(rock + "/Lamps/one.mp3");
  touch(rock + "/Lamps/two.ogg");
  touch(rock + "/Lamps/three}|{bad.mp3");  // a name the library file cannot hold
  LibraryImport importer(state, library);
  LibraryImportInput input;
  input.rootPaths = roots.GetRootPaths(true);
  input.rootNames = roots.GetRootNames(true);
  input.rowCaptions = roots.RowCaptions();
  importer.ImportLibrary(input);
  ASSERT_EQ(state.Value(), ImportState::kRefreshAll);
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
  EXPECT_EQ(written.count("\r\n"), 2);
  EXPECT_TRUE(written.contains("/Lamps/one.mp3}|{"));
}

TEST_F(ScanFixture, RefreshAddsAndRemovesChangesOnceAndNeverDuplicates) {
  const QString rock = root("Rock");
  for (const char* f : {"a/keep.mp3", "a/gone.mp3", "b/stay.mp3"}) touch(rock + "/" + f);
  ASSERT_TRUE(scan->FindSongs("All"));
  finish();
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
  EXPECT_TRUE(Log::memory().toText().contains("Found 3 changes while refreshing"));
  EXPECT_EQ(titles(), (QStringList{"extra", "keep", "new1", "new2", "stay"}));
  EXPECT_EQ(library.GetSong(rock + "/a/keep.mp3")->GetRating(), 5);

  Log::memory().clear();
  ASSERT_TRUE(scan->FindSongs("Refresh_All"));
  finish();
  EXPECT_EQ(titles(), (QStringList{"extra", "keep", "new1", "new2", "stay"}));
  EXPECT_FALSE(Log::memory().toText().contains("changes while refreshing"));
}

TEST_F(ScanFixture, OfflineRootKeepsItsSongs) {
  const QString rock = root("Rock");
  const QString usb = root("Usb");
  touch(rock + "/a.mp3");
  touch(usb + "/b.mp3");
  ASSERT_TRUE(scan->FindSongs("All"));
  finish();
  ASSERT_EQ(titles(), (QStringList{"a", "b"}));
  ASSERT_TRUE(QDir(usb).removeRecursively());
  ASSERT_TRUE(scan->FindSongs("Refresh_All"));
  finish();
  EXPECT_EQ(titles(), (QStringList{"a", "b"}));
  ASSERT_EQ(hints.size(), 1);
  EXPECT_TRUE(hints[0].contains(usb));
}

TEST_F(ScanFixture, NoRootStartsNothingAndStopAtExitJoinsTheWalk) {
  EXPECT_FALSE(scan->FindSongs("All"));
  EXPECT_EQ(LibraryScanMode, 0);
  const QString rock = root("Rock");
  for (int i = 0; i < 300; ++i) touch(rock + QString("/%1/s.mp3").arg(i));
  ASSERT_TRUE(scan->FindSongs("All"));
  bool finished = false;
  QObject::connect(scan.get(), &LibraryScan::ScanFinished, [&] { finished = true; });
  scan->StopAndWait();
  EXPECT_FALSE(scan->Running());
  EXPECT_EQ(LibraryScanMode, 0);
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
  CleanUpStarted = true;
  EXPECT_FALSE(LibraryCleanUp::CleanUpAtExit(nullptr, scan.get(), library, state));
  CleanUpStarted = false;
  EXPECT_EQ(readFileBytes(LibraryFile::DatabasePath()), complete);

  // Whatever the stopped walk had handed over stays out of the next scan.
  ASSERT_TRUE(scan->FindSongs("All"));
  finish();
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
  ASSERT_EQ(library.filed.size(), 1u);
  EXPECT_EQ(library.filed[0].song->GetFileName(), rock + "/a/Song.mp3");
}
