/*
 * Runs RenameSongFile on real files and checks that a song, its .cdg, its cover and its thumbnail
 * are renamed together or not at all. A test builds a fresh folder with songBeside, renames the
 * song, then compares the folder listing, the files' bytes and the paths the TSong reports.
 * Refused renames are also checked through the RenameRefusal they fill in and the log line they
 * leave. The log, the companion folder cache and the rename hook in FileMove outlive a single
 * test, so the fixture resets them around it.
 */
#include "library/SongFileRename.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/CompanionFolderCache.h"
#include "core/TSong.h"
#include "library/FileMove.h"
#include "tests/library/TagTestFiles.h"

namespace {

// The companions a renamed song takes along, each with bytes of its own so a swap would show.
class SongFileRenameTest : public ::testing::Test {
 protected:
  // Later checks look for a line anywhere in the log, so lines left by an earlier test would
  // satisfy them.
  void SetUp() override {
    Log::memory().clear();
    CompanionFolderCache::ResetForTest();
  }
  // GoogleTest runs this even after a failed ASSERT in the test body, so a failing rename function
  // installed by one test cannot reach the next.
  void TearDown() override {
    FileMove::SetRenameForTest(nullptr);
    CompanionFolderCache::ResetForTest();
  }

  // A song Song.mp3 in its own folder beside the named files.
  TSongPtr songBeside(const QStringList& others) {
    // The counter gives F1, F2 and so on, so table cases run in one test never see each other's
    // files in listing().
    folder_ = music.path(QStringLiteral("F%1").arg(++folders_));
    QDir().mkpath(folder_);
    const QString path = music.song(QStringLiteral("F%1/Song.mp3").arg(folders_));
    for (const QString& name : others) writeFileBytes(folder_ + u'/' + name, name.toUtf8());
    return std::make_shared<TSong>(QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Album"),
                                   path, QString(), QString(), QString(), QStringLiteral("Rock"), 0, 0);
  }
  // The sort is case-sensitive, which puts Other.jpg before folder.jpg; expected lists must be
  // written in that order.
  QStringList listing() const { return QDir(folder_).entryList(QDir::Files, QDir::Name); }
  QString file(const QString& name) const { return folder_ + u'/' + name; }

  MusicFolder music;
  QString folder_;
  int folders_ = 0;
};

TEST_F(SongFileRenameTest, TheSongAndItsCompanionsTakeTheNewName) {
  struct Case {
    const char* name;
    QStringList others;
    QString newName;
    QStringList after;
    // Companion renamed -> the file it was made as (its bytes are its old name).
    QList<std::pair<QString, QString>> moved;
  };
  const Case cases[] = {
      {"all companions",
       {"Song.cdg", "Song.jpg", "Song_thumb.jpg", "folder.jpg", "Other.jpg"},
       "New.mp3",
       {"New.cdg", "New.jpg", "New.mp3", "New_thumb.jpg", "Other.jpg", "folder.jpg"},
       {{"New.cdg", "Song.cdg"}, {"New.jpg", "Song.jpg"}, {"New_thumb.jpg", "Song_thumb.jpg"}}},
      {"companions in another case take the song's spelling",
       {"SONG.CDG", "song.Jpg"},
       "New.mp3",
       {"New.cdg", "New.jpg", "New.mp3"},
       {{"New.cdg", "SONG.CDG"}, {"New.jpg", "song.Jpg"}}},
      {"no companions", {}, "Другое имя.mp3", {"Другое имя.mp3"}, {}},
      {"a change of case only",
       {"Song.cdg"},
       "SONG.mp3",
       {"SONG.cdg", "SONG.mp3"},
       {{"SONG.cdg", "Song.cdg"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TSongPtr song = songBeside(c.others);
    ASSERT_TRUE(RenameSongFile(*song, c.newName));
    EXPECT_EQ(listing(), c.after);
    EXPECT_EQ(song->GetFileName(), file(c.newName));
    // completeBaseName drops only the last extension. The path is expected even in the case
    // without companions, so GetCdgFile names where the .cdg would be and does not prove that it
    // exists.
    EXPECT_EQ(song->GetCdgFile(), file(QFileInfo(c.newName).completeBaseName() + QStringLiteral(".cdg")));
    for (const auto& [renamed, made] : c.moved)
      EXPECT_EQ(readFileBytes(file(renamed)), made.toUtf8()) << renamed.toStdString();
  }
  // The paths the song derives follow its new name.
  const TSongPtr song = songBeside({"Song.jpg", "Song_thumb.jpg"});
  // The old files are gone after the move, so a cover or thumbnail path still built from Song
  // would fail the existence checks below.
  ASSERT_TRUE(RenameSongFile(*song, QStringLiteral("New.mp3")));
  EXPECT_TRUE(QFileInfo::exists(song->GetSongCover()));
  EXPECT_TRUE(QFileInfo::exists(song->GetSongThumb()));
}

TEST_F(SongFileRenameTest, ANameThatCannotBeTakenMovesNothing) {
  using Cause = RenameRefusal::Cause;
  struct Case {
    const char* newName;
    QStringList others;
    Cause cause;
    // The name found taken.
    QString taken;
  };
  // For NameTaken the detail is the name that was wanted, not the spelling on disk: with NEW.MP3
  // in the folder it is New.mp3. For the other causes here it stays empty.
  const Case cases[] = {
      {"../x.mp3", {"Song.cdg"}, Cause::NotAFileName, {}},
      {"a/b.mp3", {}, Cause::NotAFileName, {}},
      {"a\\b.mp3", {}, Cause::NotAFileName, {}},
      {".", {}, Cause::NotAFileName, {}},
      {"..", {}, Cause::NotAFileName, {}},
      {"", {"Song.jpg"}, Cause::EmptyName, {}},
      {"   ", {}, Cause::EmptyName, {}},
      {"New.mp3", {"New.mp3", "Song.cdg"}, Cause::NameTaken, "New.mp3"},
      {"New.mp3", {"Song.cdg", "New.cdg"}, Cause::NameTaken, "New.cdg"},
      {"New.mp3", {"Song_thumb.jpg", "New_thumb.jpg"}, Cause::NameTaken, "New_thumb.jpg"},
      // Another file under the new name in another case, which companion look-ups would also find.
      {"New.mp3", {"NEW.MP3"}, Cause::NameTaken, "New.mp3"},
      {"New.mp3", {"Song.cdg", "new.CDG"}, Cause::NameTaken, "New.cdg"},
      // The song and its cover would both become New.jpg.
      {"New.jpg", {"Song.jpg"}, Cause::NameTaken, "New.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newName);
    const TSongPtr song = songBeside(c.others);
    const QString before = song->GetFileName();
    const QStringList files = listing();
    RenameRefusal refusal;
    EXPECT_FALSE(RenameSongFile(*song, QString::fromUtf8(c.newName), &refusal));
    EXPECT_EQ(refusal.cause, c.cause);
    EXPECT_EQ(refusal.detail, c.taken);
    EXPECT_EQ(listing(), files);
    EXPECT_EQ(song->GetFileName(), before);
    // An unchanged listing would not show an overwritten file, so the bytes are compared too.
    for (const QString& other : c.others)
      EXPECT_EQ(readFileBytes(file(other)), other.toUtf8()) << other.toStdString();
    EXPECT_TRUE(LogContains(QStringLiteral("Rename refused")));
    // Without this, the refusal logged for one case would satisfy the check in the next.
    Log::memory().clear();
  }
  // The first case aims one folder above its own, where listing() does not look.
  EXPECT_FALSE(QFileInfo::exists(music.root() + QStringLiteral("/x.mp3")));
}

// Fails the move onto the new cover; every other rename is the system's.
int FailOntoNewCover(const char* from, const char* to) {
  // The slash and the full name keep New_thumb.jpg out of the match, and moves back onto the Song
  // names pass through as well.
  if (QString::fromUtf8(to).endsWith(QStringLiteral("/New.jpg"))) {
    // A real rename reports its reason in errno, and the refusal's detail is expected to be the
    // system's text for this value.
    errno = EACCES;
    return -1;
  }
  return std::rename(from, to);
}

TEST_F(SongFileRenameTest, AMoveThatFailsOnTheWayPutsBackThoseDone) {
  const TSongPtr song = songBeside({"Song.cdg", "Song.jpg", "Song_thumb.jpg"});
  // The audio file does not hold its own name as the companions do, so its bytes are kept from
  // before the attempt.
  const QByteArray audio = readFileBytes(song->GetFileName());
  const QStringList files = listing();
  FileMove::SetRenameForTest(&FailOntoNewCover);
  RenameRefusal refusal;
  EXPECT_FALSE(RenameSongFile(*song, QStringLiteral("New.mp3"), &refusal));
  EXPECT_EQ(refusal.cause, RenameRefusal::Cause::MoveFailed);
  EXPECT_EQ(refusal.detail, QString::fromLocal8Bit(std::strerror(EACCES)));
  EXPECT_EQ(listing(), files);
  EXPECT_EQ(song->GetFileName(), file(QStringLiteral("Song.mp3")));
  EXPECT_EQ(readFileBytes(song->GetFileName()), audio);
  EXPECT_EQ(readFileBytes(file(QStringLiteral("Song.cdg"))), QByteArray("Song.cdg"));
  EXPECT_TRUE(LogContains(QStringLiteral("Unable to rename")));
}

TEST_F(SongFileRenameTest, TheSameNameIsNothingToDo) {
  const TSongPtr song = songBeside({"Song.cdg"});
  const QStringList files = listing();
  // The counter belongs to the class and not to one song, so only its value before and after the
  // call can be compared, not an absolute number.
  const quint64 changes = TSong::FileNameChanges();
  EXPECT_TRUE(RenameSongFile(*song, QStringLiteral("Song.mp3")));
  EXPECT_EQ(listing(), files);
  EXPECT_EQ(TSong::FileNameChanges(), changes);
}

}  // namespace
