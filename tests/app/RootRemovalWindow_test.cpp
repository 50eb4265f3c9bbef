// Removing a library root from the real window: the settings dialog's delete
// button and the window's own clean-up run the one wiring, so both leave the
// same library, song list, queue and played list.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "controls/TBrowseTree.h"
#include "controls/TLibrary.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "library/SongTableModel.h"
#include "library/TPlaylistManagerForm.h"
#include "library/playlistmanager/PlaylistLibraryPanel.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "tests/app/MainWindowFixture.h"

namespace {

// What a root removal leaves for the operator to see.
struct Outcome {
  QStringList subLibraries;  // "name:songs"
  int listedSongs = 0;
  int queuedSongs = 0;
  int playedSongs = 0;
  int totalSongs = 0;
  // The playlist manager's library view, refilled after the removal.
  QStringList managerSongs;
  bool timerRunning = false;

  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << o.subLibraries.join(",").toStdString() << " listed=" << o.listedSongs << " queued=" << o.queuedSongs
      << " played=" << o.playedSongs << " total=" << o.totalSongs
      << " manager=" << o.managerSongs.join(",").toStdString() << " timer=" << o.timerRunning;
}

class RootRemovalWindow : public MainWindowFixture {
 protected:
  // Two roots, Music (a, b) and Jazz (c), in the library file; their songs' paths.
  QStringList writeTwoRootLibrary() {
    QByteArray library;
    QStringList songs;
    const struct {
      QTemporaryDir& dir;
      const char* name;
    } files[] = {{music, "a.mp3"}, {music, "b.mp3"}, {jazz, "c.mp3"}};
    for (const auto& f : files) {
      const QString song = f.dir.filePath(QString::fromLatin1(f.name));
      writeFileBytes(song, "");
      songs << song;
      library += ("Alive}|{Zefra}|{Gold}|{" + song + "}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n").toUtf8();
    }
    writeMusicRoots({{QStringLiteral("Music"), music.path()}, {QStringLiteral("Jazz"), jazz.path()}});
    writeFileBytes(settings.data.file("Library.db"), library);
    return songs;
  }

  static Outcome outcomeOf(TMainForm& form) {
    Outcome o;
    const TBrowseTree& tree = form.libraryControl()->Tree();
    const auto& libraries = tree.GetLibraries();
    for (int i = 0; i < libraries.Count(); ++i)
      o.subLibraries
          << QStringLiteral("%1:%2").arg(libraries.Strings(i)).arg(libraries.Objects(i)->SongCount);
    const auto listed = form.songControl()->GetSongsAsList();
    o.listedSongs = listed ? int(listed->size()) : 0;
    form.Player().Queue().LockSongs();
    o.queuedSongs = form.Player().Queue().GetQueueCount();
    form.Player().Queue().UnlockSongs();
    o.playedSongs = int(form.Player().Start().PlayedList().size());
    o.totalSongs = tree.GetTotalSongCount();
    TPlaylistManagerForm* manager = GetFactory()->GetPlaylistManagerForm();
    QTest::qWaitFor([&] { return !manager->IsPlaylistThreadRunning(); }, 5000);
    QCoreApplication::processEvents();
    const SongTableModel& rows = manager->LibraryPanel().LibraryRows();
    for (int row = 0; row < rows.rowCount(); ++row) o.managerSongs << QFileInfo(rows.SongAt(row)->GetFileName()).fileName();
    o.managerSongs.sort();
    o.timerRunning = form.secondTimer()->isActive();
    return o;
  }

  QTemporaryDir music, jazz;
};

}  // namespace

// {the settings dialog's delete button, the window's own clean-up}: the Jazz
// root goes with its song, from the tree, the queue and the played list.
TEST_F(RootRemovalWindow, BothPathsLeaveTheSameLibraryListsAndQueue) {
  enum class Path { SettingsDialog, Window };
  QList<Outcome> outcomes;
  for (const Path path : {Path::SettingsDialog, Path::Window}) {
    SCOPED_TRACE(path == Path::SettingsDialog ? "settings dialog" : "window");
    Log::memory().clear();
    // Written again: a removal may store the roots that are left.
    const QStringList songs = writeTwoRootLibrary();
    {
      TMainForm form;
      form.FormShow();
      ASSERT_TRUE(QTest::qWaitFor([&] { return form.Library().ImportThread() == nullptr; }, 5000));
      form.secondTimerTimer();
      ASSERT_EQ(form.Library().State().Value(), ImportState::kApplicationReady);
      TBrowseTree& tree = form.libraryControl()->Tree();
      ASSERT_EQ(tree.GetTotalSongCount(), 3);
      form.Player().Queue().LockSongs();
      for (const QString& song : songs) form.Player().Queue().AddSongToQueue(tree.GetSong(song), false, true);
      form.Player().Queue().UnlockSongs();
      for (const QString& song : songs) form.Player().Start().PlayedList() << tree.GetSong(song);
      form.EnableSecondTimer();

      if (path == Path::SettingsDialog) {
        TSettingsForm* dialog = GetFactory()->GetSettingsForm();
        dialog->FillRootsList();
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("RootsListView"));
        ASSERT_NE(list, nullptr);
        list->setCurrentItem(list->topLevelItem(2));
        dialog->DeleteRootButtonClick();
        EXPECT_EQ(list->topLevelItemCount(), 2) << "the row went with the root";
      } else {
        form.Library().Roots().RemoveRow(2);
        form.CleanUpSongs(2, true);
      }
      EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("CleanUpSongs: index=<2>, remove=<True>")));
      outcomes << outcomeOf(form);
      form.close();
    }
    // The next row starts a running player again, as the fixture's tear-down would.
    DeleteFactory();
    ApplicationClosing = false;
  }
  ASSERT_EQ(outcomes.size(), 2);
  EXPECT_EQ(outcomes[0], outcomes[1]);
  const Outcome& after = outcomes[0];
  EXPECT_FALSE(after.subLibraries.join(",").contains(QStringLiteral("Jazz")));
  EXPECT_EQ(after.managerSongs, (QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.mp3")}))
      << "the playlist manager's view was refilled without the root";
  EXPECT_EQ(after.queuedSongs, 0) << "the queue is emptied, not only of the root's songs";
  EXPECT_EQ(after.playedSongs, 0);
  EXPECT_EQ(after.listedSongs, 2) << "the browser lists what is left once its update bracket ends";
  EXPECT_EQ(after.totalSongs, 2);
  EXPECT_TRUE(after.timerRunning) << "the tick runs again as it did before";
}
