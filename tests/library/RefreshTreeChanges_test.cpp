#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "library/ImportState.h"
#include "library/LibraryFile.h"
#include "library/LibraryScan.h"
#include "library/MusicRoots.h"
#include "library/ScanSongCreator.h"
#include "library/TFileScannerThread.h"
#include "platform/log/Log.h"
#include "tests/library/FakeScanPartners.h"
#include "tests/library/LibraryTestTarget.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TestEnvironment.h"

namespace {
void putSongFile(const QString& path, const QByteArray& bytes = "x") {
  QDir().mkpath(QFileInfo(path).absolutePath());
  writeFileBytes(path, bytes);
}

// What happens to a library's folders between its rebuild and a refresh, and
// what the refresh must find: the library's files after it (relative to the
// root), its count of changes (0: none logged, nothing written) and the
// walk's own count of files and folders.
struct TreeChange {
  const char* name;
  void (*change)(const QString& rock);
  QStringList after;
  int changes;
  int files, folders;
};
void PrintTo(const TreeChange& c, std::ostream* os) { *os << c.name; }

const QStringList kTreeBefore = {"a/one.mp3", "a/two.mp3", "b/four.flac", "b/three.mp3", "top.mp3"};

QStringList treeWith(QStringList added, const QStringList& removed = {}) {
  added += kTreeBefore;
  for (const QString& gone : removed) added.removeAll(gone);
  return added;
}

const TreeChange kTreeChanges[] = {
    {"NothingChanged", [](const QString&) {}, kTreeBefore, 0, 5, 3},
    // Change is told by the path alone: new bytes and a new time are no change.
    {"FileTouched",
     [](const QString& rock) {
       putSongFile(rock + "/a/one.mp3", "other bytes");
       QFile file(rock + "/b/three.mp3");
       file.open(QIODevice::ReadWrite);
       file.setFileTime(QDateTime::currentDateTimeUtc().addDays(3), QFileDevice::FileModificationTime);
     },
     kTreeBefore, 0, 5, 3},
    {"FileAdded", [](const QString& rock) { putSongFile(rock + "/a/new.ogg"); }, treeWith({"a/new.ogg"}), 1, 6,
     3},
    {"FileRemoved", [](const QString& rock) { QFile::remove(rock + "/b/three.mp3"); },
     treeWith({}, {"b/three.mp3"}), 1, 4, 3},
    {"FileRenamed",
     [](const QString& rock) { QFile::rename(rock + "/a/two.mp3", rock + "/a/zwei.mp3"); },
     treeWith({"a/zwei.mp3"}, {"a/two.mp3"}), 2, 5, 3},
    {"FileMovedToAnotherFolder",
     [](const QString& rock) { QFile::rename(rock + "/top.mp3", rock + "/b/top.mp3"); },
     treeWith({"b/top.mp3"}, {"top.mp3"}), 2, 5, 3},
    {"FolderGone", [](const QString& rock) { QDir(rock + "/b").removeRecursively(); },
     treeWith({}, {"b/four.flac", "b/three.mp3"}), 2, 3, 2},
    {"FolderRenamed", [](const QString& rock) { QDir(rock).rename("a", "c"); },
     treeWith({"c/one.mp3", "c/two.mp3"}, {"a/one.mp3", "a/two.mp3"}), 4, 5, 3},
    {"FoldersAddedDeepAndEmpty",
     [](const QString& rock) {
       putSongFile(rock + "/c/d/e/deep.wav");
       QDir().mkpath(rock + "/f");
     },
     treeWith({"c/d/e/deep.wav"}), 1, 6, 7},
    // The file's name now names a folder: its song is new, and the file's
    // song goes, as a folder is no song to play.
    {"FileBecameAFolder",
     [](const QString& rock) {
       QFile::remove(rock + "/a/two.mp3");
       putSongFile(rock + "/a/two.mp3/inside.mp3");
     },
     treeWith({"a/two.mp3/inside.mp3"}, {"a/two.mp3"}), 2, 5, 4},
    // A link to a folder met before the folder itself walks the folder under
    // its own name; the folder's songs stay, their files being there.
    {"LinkToAFolderMetFirst",
     [](const QString& rock) { QFile::link(rock + "/b", rock + "/0 linked"); },
     treeWith({"0 linked/four.flac", "0 linked/three.mp3"}), 2, 5, 3},
    // Its subfolder is listed under either path, whichever thread got there
    // first; the walk finds it under the link's all the same.
    {"LinkToAFolderWithASubfolderMetFirst",
     [](const QString& rock) {
       putSongFile(rock + "/b/deep/five.mp3");
       QFile::link(rock + "/b", rock + "/0 linked");
     },
     treeWith({"0 linked/four.flac", "0 linked/three.mp3", "0 linked/deep/five.mp3"}), 3, 6, 4},
    {"LinkToAFolderMetAfter", [](const QString& rock) { QFile::link(rock + "/a", rock + "/z linked"); },
     kTreeBefore, 0, 5, 3},
    // Hundreds of folders, listed by several threads: the new files and the
    // gone one are found whichever thread listed their folders.
    {"ManyFoldersListedOnSeveralThreads",
     [](const QString& rock) {
       for (int i = 0; i < 300; ++i) putSongFile(rock + QStringLiteral("/m/%1/s.mp3").arg(i));
       QFile::remove(rock + "/b/three.mp3");
     },
     [] {
       QStringList added;
       for (int i = 0; i < 300; ++i) added << QStringLiteral("m/%1/s.mp3").arg(i);
       return treeWith(added, {"b/three.mp3"});
     }(),
     301, 304, 304},
    // More names than one read of the kernel's entries holds.
    {"AFolderOfManyLongNames",
     [](const QString& rock) {
       const QString padding(120, QLatin1Char('p'));
       for (int i = 0; i < 700; ++i) putSongFile(rock + QStringLiteral("/a/%1 %2.mp3").arg(i).arg(padding));
     },
     [] {
       QStringList added;
       const QString padding(120, QLatin1Char('p'));
       for (int i = 0; i < 700; ++i) added << QStringLiteral("a/%1 %2.mp3").arg(i).arg(padding);
       return treeWith(added);
     }(),
     700, 705, 3},
};

// A library of one root, its rebuilds and refreshes run to their end.
struct RefreshFolders : ::testing::Test {
  ScopedSettings settings;
  QTemporaryDir disk;
  MusicRoots roots;
  ImportState state;
  RecordingTarget library;
  FakeScanPartners partners;
  struct PathSongs final : ScanSongCreator {
    TSongPtr CreateSong(const QString& path, const QString&, const QString& rootName,
                        const std::atomic<bool>&) override {
      return std::make_shared<TSong>(QFileInfo(path).completeBaseName(), "Artist", "Album", path, "", "", "",
                                     rootName, 0, 0);
    }
  } createSong;
  LibraryScan scan{library, state, roots, partners, createSong};

  void run(const QString& mode) {
    ASSERT_TRUE(scan.FindSongs(mode));
    QEventLoop loop;
    QObject::connect(&scan, &LibraryScan::ScanFinished, &loop, &QEventLoop::quit);
    if (scan.Running()) loop.exec();
  }
  QStringList filedBelow(const QString& root) const {
    QStringList paths;
    for (const FiledSong& f : library.filed) paths << f.song->GetFileName().mid(root.size() + 1);
    paths.sort();
    return paths;
  }
};
struct RefreshTreeChanges : RefreshFolders, ::testing::WithParamInterface<TreeChange> {};
}  // namespace

INSTANTIATE_TEST_SUITE_P(Changes, RefreshTreeChanges, ::testing::ValuesIn(kTreeChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RefreshTreeChanges, ARefreshFindsWhatChangedOnDiskAndWritesExactlyThat) {
  const TreeChange& c = GetParam();
  const QString rock = disk.filePath("Rock");
  for (const QString& file : kTreeBefore) putSongFile(rock + "/" + file);
  roots.AddRow({"Rock", rock, true});
  run("All");
  ASSERT_EQ(filedBelow(rock), kTreeBefore);
  const QByteArray before = readFileBytes(LibraryFile::DatabasePath());

  c.change(rock);
  Log::memory().clear();
  run("Refresh_All");
  QStringList expected = c.after;
  expected.sort();
  EXPECT_EQ(filedBelow(rock), expected);
  const QString log = Log::memory().toText();
  EXPECT_TRUE(log.contains(QStringLiteral("FileScanner: %1 files in %2 folders; 0 names not valid UTF-8")
                               .arg(c.files)
                               .arg(c.folders)))
      << log.toStdString();
  const QRegularExpressionMatch found = QRegularExpression("Found (\\d+) changes while refreshing").match(log);
  EXPECT_EQ(found.hasMatch() ? found.captured(1).toInt() : 0, c.changes);

  const QByteArray after = readFileBytes(LibraryFile::DatabasePath());
  if (c.changes == 0) {
    EXPECT_EQ(after, before);
  } else {
    EXPECT_EQ(after.count("\r\n"), expected.size());
    for (const QString& path : expected) {
      EXPECT_TRUE(after.contains((rock + "/" + path).toUtf8() + "}|{")) << path.toStdString();
    }
  }
}

namespace {
// A library holding no song of a file: empty, or only streamed songs.
struct NoFileSongs {
  const char* name;
  bool streamedSong;
};
void PrintTo(const NoFileSongs& c, std::ostream* os) { *os << c.name; }
struct RefreshWithoutFileSongs : RefreshFolders, ::testing::WithParamInterface<NoFileSongs> {};
const NoFileSongs kNoFileSongs[] = {{"EmptyLibrary", false}, {"OnlyAStreamedSong", true}};
}  // namespace

INSTANTIATE_TEST_SUITE_P(Libraries, RefreshWithoutFileSongs, ::testing::ValuesIn(kNoFileSongs),
                         [](const auto& info) { return std::string(info.param.name); });

// Every file is new to it, and a streamed song is no file that could be gone.
TEST_P(RefreshWithoutFileSongs, EveryFileIsFiledAndAStreamedSongStays) {
  const QString rock = disk.filePath("Rock");
  for (const QString& file : kTreeBefore) putSongFile(rock + "/" + file);
  roots.AddRow({"Rock", rock, true});
  if (GetParam().streamedSong) {
    library.AddSong("", "", std::make_shared<TSong>("Stream", "Artist", "Album", "spotify:track:4uLU6hMC", "", "", "",
                                                    "Spotify", 0, 0),
                    false);
  }
  Log::memory().clear();
  run("Refresh_All");
  QStringList files;
  bool streamKept = false;
  for (const FiledSong& f : library.filed) {
    if (f.song->IsSpotify()) {
      streamKept = true;
    } else {
      files << f.song->GetFileName().mid(rock.size() + 1);
    }
  }
  files.sort();
  EXPECT_EQ(files, kTreeBefore);
  EXPECT_EQ(streamKept, GetParam().streamedSong);
  EXPECT_TRUE(Log::memory().toText().contains("Found 5 changes while refreshing"));
}

// A refresh stopped before its known songs were handed over ends all the
// same, and reports itself stopped.
TEST(RefreshWalk, AStopBeforeTheKnownSongsCameEndsTheWalk) {
  QTemporaryDir dir;
  putSongFile(dir.filePath("M/a/one.mp3"));
  TFileScannerThread thread({dir.filePath("M")}, TFileScannerThread::MediaMasks(), nullptr, true);
  bool stopped = false;
  QObject::connect(&thread, &TFileScannerThread::ScanDone,
                   [&](const ScanOutcome& outcome) { stopped = outcome.stopped; });
  thread.start();
  ASSERT_TRUE(PollUntil([&] { return thread.State() == 9999 || thread.isFinished(); }));
  thread.RequestStop();
  ASSERT_TRUE(thread.wait(QDeadlineTimer(60000)));
  QCoreApplication::processEvents();
  EXPECT_TRUE(stopped);
}
