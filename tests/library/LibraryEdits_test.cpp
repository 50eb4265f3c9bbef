/*
 * Exercises the edits of the library: moving song files between root folders, refiling, removing
 * and adding songs. LibraryEdits works on a target, which holds the filed songs, and asks partners
 * about settings, playback, the queue, questions and the export. Most tests use recording versions
 * of both; the last two put a real TBrowseTree behind the target to see that its rows and counts
 * agree. File moves run on real temporary folders. The rename function and the memory log are
 * shared by the process, so the first is put back after use and the second cleared before it is
 * searched.
 */
#include "library/LibraryEdits.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>

#include "controls/TBrowseTree.h"
#include "library/BrowseTreeTarget.h"
#include "library/FileMove.h"
#include "library/LibraryEditPartners.h"
#include "platform/log/Log.h"
#include "tests/controls/BrowseTreeFixture.h"
#include "tests/library/LibraryTestTarget.h"
#include "tests/support/TestEnvironment.h"

namespace {
// Fails the way rename does between two file systems, which forces the move to copy and delete on
// a machine that has only one.
int renameAcrossDevices(const char*, const char*) {
  errno = EXDEV;
  return -1;
}

// The folders are made first because opening a file for writing does not create them. Returning
// the path lets a call stand directly in a song's arguments.
QString makeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  writeFileBytes(path, bytes);
  return path;
}

// Answers with its settings and records every call the edits make.
class RecordingEditPartners : public LibraryEditPartners {
 public:
  // With 1 a song is filed under its artist, with 8 under its album; the expected categories below
  // rest on this.
  int sortMode = 1;
  bool useTags = false;
  TSongPtr playing;
  bool answer = true;
  std::vector<QString> questions;
  QStringList dequeued;  // file names
  int exports = 0;

  int SortMode() const override { return sortMode; }
  bool UseTags() const override { return useTags; }
  // Compares the pointers, so another record of the same file does not count as playing, and with
  // playing left null no real song matches.
  bool IsCurrentSong(const TSongPtr& song) override { return song == playing; }
  void RemoveFromQueue(const TSongPtr& song) override { dequeued << song->GetFileName(); }
  bool Confirm(const QString& question) override {
    questions.push_back(question);
    return answer;
  }
  void ExportLibrary() override { ++exports; }
};

// The member order matters: edits takes library and partners, so both must be declared before it.
struct MoveFixture {
  RecordingTarget library;
  RecordingEditPartners partners;
  LibraryEdits edits{library, partners};
  // Files the song straight into the target, past LibraryEdits, so the partners record only what
  // the tested edit causes.
  TSongPtr fileSong(const QString& path, const QString& root) {
    auto song = std::make_shared<TSong>("a", "Band", "Live", path, "Rock", "2001", "1", root, 10, 3);
    library.AddSong("Band", "Live", song, false);
    return song;
  }
};

// A second temporary folder on another file system when the machine has one.
std::unique_ptr<QTemporaryDir> otherFileSystemDir(const QString& near) {
  struct stat a {
  }, b{};
  // Equal st_dev values mean one file system, where a real rename would succeed and the case would
  // show nothing new. That and a failed stat both give nullptr, and the caller then leaves the
  // case out.
  if (::stat("/dev/shm", &b) != 0 || ::stat(QFile::encodeName(near).constData(), &a) != 0 ||
      a.st_dev == b.st_dev) {
    return nullptr;
  }
  auto dir = std::make_unique<QTemporaryDir>("/dev/shm/qorvane-move-XXXXXX");
  // The explicit move is needed because a local variable inside a conditional expression is not
  // moved on return by itself.
  return dir->isValid() ? std::move(dir) : nullptr;
}
}  // namespace

TEST(LibraryEdits, MoveTakesKaraokeAndCopiesCoverAcrossFileSystems) {
  QTemporaryDir base;
  const QString oldRoot = base.filePath("Old");
  auto other = otherFileSystemDir(base.path());
  struct Case {
    QString newRoot;
    bool simulateOtherDevice;
  };
  // The first case forces the device error and runs on any machine; the second is added only with
  // a second file system and meets the error of the real rename.
  std::vector<Case> cases = {{base.filePath("New"), true}};
  if (other) cases.push_back({other->filePath("New"), false});
  int n = 0;
  for (const Case& c : cases) {
    MoveFixture f;
    // The counter gives the second case files of its own, since the first case leaves its cover
    // behind in the old root.
    const QString name = QString("Rock/Deep/song%1").arg(++n);
    const QString song = makeFile(oldRoot + "/" + name + ".mp3", "audio bytes");
    // The ending must arrive in upper case too, which matters where file names are case-sensitive.
    makeFile(oldRoot + "/" + name + ".CDG", "graphics");
    makeFile(oldRoot + "/" + name + ".jpg", "cover");
    FileMove::SetRenameForTest(c.simulateOtherDevice ? &renameAcrossDevices : nullptr);
    const TSongPtr s = f.fileSong(song, "Old");
    // Index 1 picks the target from both parallel lists, the folders and the root names.
    const bool moved = f.edits.MoveSingleSongToOtherRoot(s, {oldRoot, c.newRoot}, {"Old", "New"}, 1);
    // Undone before the assertion: a failing ASSERT_TRUE leaves the test at once and would keep
    // the failing rename in place for later tests.
    FileMove::SetRenameForTest(nullptr);
    ASSERT_TRUE(moved) << c.newRoot.toStdString();
    const QString target = c.newRoot + "/" + name;
    EXPECT_EQ(readFileBytes(target + ".mp3"), "audio bytes");
    EXPECT_EQ(readFileBytes(target + ".CDG"), "graphics");
    EXPECT_EQ(readFileBytes(target + ".jpg"), "cover");
    EXPECT_FALSE(QFile::exists(song));
    EXPECT_FALSE(QFile::exists(oldRoot + "/" + name + ".CDG"));
    EXPECT_TRUE(QFile::exists(oldRoot + "/" + name + ".jpg"));  // the cover is copied, not moved
    EXPECT_EQ(s->GetFileName(), target + ".mp3");
    EXPECT_EQ(s->GetCategory(), "New");
    ASSERT_EQ(f.library.filed.size(), 1u);
    EXPECT_EQ(f.library.filed[0].subLibrary, "New");
    // The lookup must give the same object, because the move changes the song's file name in place
    // and other holders of the pointer have to see it.
    EXPECT_EQ(f.library.GetSong(target + ".mp3"), s);
    // Zero shows that the update brackets opened during the move were closed again.
    EXPECT_EQ(f.library.updateDepth, 0);
    EXPECT_EQ(f.partners.exports, 1);
  }
}

TEST(LibraryEdits, FailedMovesLeaveSongAndFilesInPlace) {
  QTemporaryDir base;
  const QString oldRoot = base.filePath("Music"), newRoot = base.filePath("New");
  MoveFixture f;
  const QString taken = makeFile(oldRoot + "/A/taken.mp3", "mine");
  makeFile(newRoot + "/A/taken.mp3", "theirs");
  // The folder name starts with the letters of the root, so a root check by bare text prefix,
  // without the separator, would accept it.
  const QString prefixed = makeFile(base.filePath("Music2/x.mp3"), "x");
  const QString inTarget = makeFile(oldRoot + "/B/here.mp3", "h");
  struct Case {
    QString path;
    QString category;
  } cases[] = {
      {taken, "Music"},     // the target exists: never overwritten
      {prefixed, "Music"},  // /Music2 is not under the root /Music
      {inTarget, "New"},    // already in the target root
  };
  Log::memory().clear();
  for (const Case& c : cases) {
    const TSongPtr s = f.fileSong(c.path, c.category);
    EXPECT_FALSE(f.edits.MoveSingleSong(s, {oldRoot, newRoot}, "New", newRoot, true)) << c.path.toStdString();
    EXPECT_EQ(s->GetFileName(), c.path);
    EXPECT_TRUE(QFile::exists(c.path));
  }
  // The log is searched for the first case only: the refusal must carry the number of EEXIST, so
  // that it reads as an existing target and not as some other failure.
  EXPECT_TRUE(
      Log::memory().toText().contains(QString("File <%1> NOT moved! Error <%2 ").arg(taken).arg(EEXIST)));
  EXPECT_EQ(readFileBytes(newRoot + "/A/taken.mp3"), "theirs");
  // Three songs went in and three remain, so a refused move neither drops nor doubles an entry.
  EXPECT_EQ(f.library.filed.size(), 3u);
}

TEST(LibraryEdits, ThePlayingSongStaysInItsRoot) {
  QTemporaryDir base;
  const QString oldRoot = base.filePath("Old"), newRoot = base.filePath("New");
  MoveFixture f;
  const QString path = makeFile(oldRoot + "/A/playing.mp3", "audio");
  const TSongPtr s = f.fileSong(path, "Old");
  f.partners.playing = s;
  // The arguments are otherwise those of a move that would succeed, so only the playing song can
  // be the reason for the refusal.
  EXPECT_FALSE(f.edits.MoveSingleSongToOtherRoot(s, {oldRoot, newRoot}, {"Old", "New"}, 1));
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(s->GetFileName(), path);
  EXPECT_EQ(f.partners.exports, 0);
}

TEST(LibraryEdits, MovingAListAsksOnceAndNoChangesNothing) {
  QTemporaryDir base;
  const QString oldRoot = base.filePath("Old"), newRoot = base.filePath("New");
  MoveFixture f;
  std::vector<TSongPtr> album = {f.fileSong(makeFile(oldRoot + "/x/1.mp3", "1"), "Old"),
                                 f.fileSong(makeFile(oldRoot + "/x/2.mp3", "2"), "Old")};
  f.partners.answer = false;
  // After a no, the same album moves completely in the second call, which also shows that the
  // first left songs and files as they were.
  EXPECT_EQ(f.edits.MoveSongsToOtherRoot(album, {oldRoot, newRoot}, {"Old", "New"}, 1), 0);
  EXPECT_EQ(f.partners.exports, 0);
  f.partners.answer = true;
  EXPECT_EQ(f.edits.MoveSongsToOtherRoot(album, {oldRoot, newRoot}, {"Old", "New"}, 1), 2);
  // One question for each call, whatever the number of songs in the list.
  EXPECT_EQ(f.partners.questions.size(), 2u);
  // Two moved songs cause a single export, since the library is written after the whole list and
  // not after each file.
  EXPECT_EQ(f.partners.exports, 1);
  EXPECT_TRUE(QFile::exists(newRoot + "/x/2.mp3"));
}

TEST(LibraryEdits, RemoveSparesThePlayingSongAndRefilingFollowsTheTagOption) {
  RecordingTarget library;
  RecordingEditPartners partners;
  partners.sortMode = 8;
  LibraryEdits edits(library, partners);
  auto a = std::make_shared<TSong>("A", "Zefra", "Gold", "/m/a.mp3", "", "", "", "Rock", 0, 0);
  auto b = std::make_shared<TSong>("B", "Zefra", "Gold", "/m/b.mp3", "", "", "", "Rock", 0, 0);
  edits.InsertSong(a);
  edits.InsertSong(b);
  EXPECT_EQ(library.filed[0].category, "Gold");
  partners.playing = a;
  EXPECT_FALSE(edits.RemoveSong(a));
  EXPECT_TRUE(edits.RemoveSong(b));
  // Only the song that really left the library may leave the queue; the refused one must not be in
  // this list.
  EXPECT_EQ(partners.dequeued, QStringList{"/m/b.mp3"});
  EXPECT_EQ(library.filed.size(), 1u);

  // The tag changes first, while the two texts given to MoveSong name the place where the song is
  // still filed. That is how the old entry is found.
  a->SetAlbum("Silver");
  edits.MoveSong("Gold", "Zefra", a);
  // Without the tag option the entry stays under Gold although the song already says Silver.
  EXPECT_EQ(library.filed[0].category, "Gold");
  partners.useTags = true;
  edits.MoveSong("Gold", "Zefra", a);
  EXPECT_EQ(library.removed.last(), "Gold/Zefra");
  EXPECT_EQ(library.filed[0].category, "Silver");
}

TEST(LibraryEdits, StreamedSongsGetTheirOwnSubLibrarySortedOnce) {
  RecordingTarget library;
  RecordingEditPartners partners;
  LibraryEdits edits(library, partners);
  // The null entry in the middle is skipped: three entries give two filed songs.
  edits.AddSpotifyLibrary(
      {std::make_shared<TSong>("A", "Zefra", "Gold", "spotify:track:1", "", "", "", "Spotify", 0, 0), nullptr,
       std::make_shared<TSong>("B", "Quartz", "Blue", "spotify:track:2", "", "", "", "Spotify", 0, 0)});
  EXPECT_TRUE(library.subLibraries.contains("Spotify"));
  ASSERT_EQ(library.filed.size(), 2u);
  EXPECT_EQ(library.filed[1].subLibrary, "Spotify");
  EXPECT_EQ(library.filed[1].category, "Quartz");
  EXPECT_EQ(library.sorts, 1);
  EXPECT_EQ(library.updateDepth, 0);
}

namespace {
// How often the tree files a song outside "All", and how often an export writes it.
int filedOutsideAll(const TBrowseTree& tree, const TSongPtr& song) {
  int count = 0;
  for (int l = 1; l < tree.GetLibraries().Count(); ++l) {
    for (const auto& row : tree.GetLibraries().Objects(l)->Items) {
      // Songs are reached through SubItems of the parent rows, so the sub rows themselves are
      // passed over.
      if (row.object->IsSubRow) continue;
      for (const auto& sub : row.object->SubItems) count += int(sub.object->Songs.count(song));
    }
  }
  return count;
}
}  // namespace

TEST(LibraryEdits, EditsAndMovesFileASongExactlyOnce) {
  const struct {
    const char* name;
    bool useTags;  // a tag edit files the song again
    bool shownInAll;
  } cases[] = {
      {"tags edited without refiling, then moved", false, false},
      {"tags edited without refiling, shown in All, then moved", false, true},
      {"tags edited and refiled, then moved", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir base;
    const QString oldRoot = base.filePath("Old"), newRoot = base.filePath("New");
    TBrowseTree tree;
    BrowseTreeTarget target(tree);
    RecordingEditPartners partners;
    partners.useTags = c.useTags;
    LibraryEdits edits(target, partners);
    const auto song = std::make_shared<TSong>("a", "Band", "Live", makeFile(oldRoot + "/x/a.mp3", "a"), "",
                                              "", "", "Old", 0, 0);
    const auto other = std::make_shared<TSong>("b", "Band", "Live", makeFile(oldRoot + "/x/b.mp3", "b"), "",
                                               "", "", "Old", 0, 0);
    edits.InsertSong(song);
    edits.InsertSong(other);
    if (c.shownInAll) tree.ShowSubLibrary(1, true);

    // With useTags false the song now says Renamed but remains filed under Band. The later move
    // must therefore find it by where it is filed, not by its present tags.
    song->SetArtist("Renamed");
    edits.MoveSong("Band", "Live", song);
    ExpectTreeConsistent(tree);
    ASSERT_TRUE(edits.MoveSingleSongToOtherRoot(song, {oldRoot, newRoot}, {"Old", "New"}, 1));
    ExpectTreeConsistent(tree);

    EXPECT_EQ(tree.GetAllSongs().count(song), 1);
    EXPECT_EQ(filedOutsideAll(tree, song), 1);
    const std::vector<const TSong*> exported = target.SongsForExport();
    EXPECT_EQ(std::count(exported.begin(), exported.end(), song.get()), 1);
    // The neighbour filed in the same place must survive: two songs went in and two are exported.
    EXPECT_EQ(exported.size(), 2u);
    EXPECT_EQ(song->GetFileName(), newRoot + "/x/a.mp3");
  }
}

TEST(LibraryEdits, RemovingASongTheLibraryDoesNotHoldChangesNothing) {
  TBrowseTree tree;
  BrowseTreeTarget target(tree);
  RecordingEditPartners partners;
  LibraryEdits edits(target, partners);
  const auto held = std::make_shared<TSong>("a", "Band", "Live", "/m/a.mp3", "", "", "", "Rock", 0, 0);
  // Same file name and texts, but another record: not the library's song.
  const auto stranger = std::make_shared<TSong>("a", "Band", "Live", "/m/a.mp3", "", "", "", "Rock", 0, 0);
  edits.InsertSong(held);
  Log::memory().clear();
  EXPECT_FALSE(edits.RemoveSong(stranger));
  EXPECT_TRUE(Log::memory().toText().contains("RemoveSong: Song=</m/a.mp3> is not in the library"));
  EXPECT_TRUE(partners.dequeued.isEmpty()) << "the queue keeps it too";
  // The lists compare by pointer, so this would fail if the equal-looking stranger had taken the
  // place of the held song.
  EXPECT_EQ(tree.GetAllSongs(), QList<TSongPtr>{held});
  EXPECT_EQ(tree.GetTotalSongCount(), 1);
  ExpectTreeConsistent(tree);
  EXPECT_TRUE(edits.RemoveSong(held));
  EXPECT_EQ(partners.dequeued, QStringList{"/m/a.mp3"});
  EXPECT_TRUE(tree.GetAllSongs().isEmpty());
}
