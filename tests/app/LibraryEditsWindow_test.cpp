// The library's edits in the real window: a song moved to another root leaves its folder for the
// other root's, is filed under that root and written to the library file with its new path; the
// song that plays stays in the library while another leaves it and the queue.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "controls/TQuivLibraryControl.h"
#include "library/LibraryEdits.h"
#include "library/MainLibrary.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TMyQueue.h"
#include "tests/app/LibraryWindowFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

class LibraryEditsWindow : public LibraryWindowFixture {
 protected:
  // The album under "Music", and an empty second root "Other".
  void writeTwoRoots(const QStringList& titles) {
    writeLibrary(titles);
    writeMusicRoots({{QStringLiteral("Music"), music.path()}, {QStringLiteral("Other"), other.path()}});
  }

  QTemporaryDir other;
};

TEST_F(LibraryEditsWindow, MovingASongToTheOtherRootMovesItsFileAndRewritesTheLibraryFile) {
  writeTwoRoots({QStringLiteral("Alive"), QStringLiteral("Bright")});
  TMainForm form;
  startUp(form);
  MainLibrary& library = form.Library();
  const QStringList rootFolders = library.Roots().GetRootPaths(true);
  const QStringList rootNames = library.Roots().GetRootNames(true);
  const int target = int(rootFolders.indexOf(other.path()));
  ASSERT_GE(target, 0) << rootFolders.join(", ").toStdString();
  const TSongPtr song = form.libraryControl()->Tree().GetSong(paths.at(0));
  ASSERT_TRUE(song);
  const QString moved = other.filePath(QStringLiteral("Zefra/Alive.mp3"));

  ASSERT_TRUE(library.Edits().MoveSingleSongToOtherRoot(song, rootFolders, rootNames, target));

  EXPECT_FALSE(QFile::exists(paths.at(0)));
  EXPECT_TRUE(QFile::exists(moved));
  EXPECT_EQ(song->GetFileName(), moved);
  EXPECT_EQ(song->GetCategory(), QStringLiteral("Other"));
  EXPECT_EQ(form.libraryControl()->Tree().GetSong(moved), song);
  EXPECT_FALSE(form.libraryControl()->Tree().GetSong(paths.at(0)));
  const QByteArray written = readFileBytes(settings.data.file("Library.db"));
  EXPECT_TRUE(written.contains(moved.toUtf8())) << written.constData();
  EXPECT_FALSE(written.contains(paths.at(0).toUtf8())) << written.constData();
  EXPECT_TRUE(written.contains(paths.at(1).toUtf8())) << "the other song stays listed";
  form.CleanUp();
}

TEST_F(LibraryEditsWindow, ThePlayingSongStaysWhileAQueuedSongLeavesLibraryAndQueue) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright"), QStringLiteral("Calm")});
  TMainForm form;
  startUp(form);
  pickThroughTheLists(form, paths.at(0));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        form.secondTimerTimer();
        const TSongPtr current = form.Player().Start().CurrentSong();
        return current && current->GetFileName() == paths.at(0);
      },
      kWaitMs))
      << "the pick plays";
  pickThroughTheLists(form, paths.at(1));
  ASSERT_EQ(queuedPaths(form), QStringList{paths.at(1)});
  // Only an admitted song is taken out of the queue: a pick still scanned stays.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.Player().Queue().Songs().size() == 1; }, kWaitMs))
      << "admitted";
  const auto& tree = form.libraryControl()->Tree();
  const TSongPtr playing = tree.GetSong(paths.at(0));
  const TSongPtr queued = tree.GetSong(paths.at(1));
  ASSERT_TRUE(playing && queued);

  EXPECT_FALSE(form.Library().Edits().RemoveSong(playing));
  EXPECT_EQ(tree.GetSong(paths.at(0)), playing);
  EXPECT_TRUE(form.Library().Edits().RemoveSong(queued));
  EXPECT_FALSE(tree.GetSong(paths.at(1)));
  EXPECT_TRUE(queuedPaths(form).isEmpty());
  EXPECT_EQ(tree.GetTotalSongCount(), 2);
  form.CleanUp();
}

}  // namespace
