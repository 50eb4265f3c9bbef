// The playlist view's commands: rows taken out, moved and shuffled, Clear in
// both modes, Top 25, the queue shown for editing, and Copy to device with its
// progress panel and its last folder kept.

#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QFile>
#include <QItemSelectionModel>
#include <QSet>
#include <QTableView>
#include <QTest>

#include "core/TPropertyStorage.h"
#include "library/TPlaylistManagerForm.h"
#include "library/playlistmanager/PlaylistLibraryPanel.h"
#include "platform/log/Log.h"
#include "tests/library/PlaylistManagerFixture.h"
#include "tests/playback/QueueFixture.h"

using queuetest::titlesOf;

namespace {

class PlaylistRows : public playlisttest::PlaylistManagerFixture {
 protected:
  QStringList numbers() const {
    QStringList shown;
    // The cast lets a const helper call Playlist() on the form; the model is only read.
    const PlaylistModel& model = const_cast<PlaylistRows*>(this)->form.Playlist();
    for (int row = 0; row < model.Count(); ++row)
      shown << model.data(model.index(row, PlaylistModel::Number), Qt::DisplayRole).toString();
    return shown;
  }
  QStringList titles() { return titlesOf(form.Playlist().Songs()); }
  // Replaces the selection rather than adding to it. Whole rows are selected, as selectedRows()
  // reports a row only when all its columns are. The form's tick boxes follow, so this also
  // chooses what Remove takes out.
  void select(std::initializer_list<int> rows) {
    QItemSelectionModel* selection = form.PlaylistView()->selectionModel();
    selection->clearSelection();
    for (int row : rows)
      selection->select(form.Playlist().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  QList<TSongPtr> addSongs(const QStringList& names, int duration = 200) {
    QList<TSongPtr> songs;
    for (const QString& name : names) {
      songs << librarySong(name + ".mp3", duration);
      form.AddToPlaylist(songs.last());
    }
    return songs;
  }
  // Runs the event loop while waiting, so events the copy needs handled on this thread can get
  // through. False after 10 seconds.
  bool waitForCopy() {
    return QTest::qWaitFor([this] { return !form.IsCopyRunning(); }, 10000);
  }
};

TEST_F(PlaylistRows, RemovingTickedRowsRenumbersTheRestAndTakesTheirTime) {
  addSongs({"a", "b", "c", "d", "e"}, 100);
  // Rows 1 and 3 are b and d. With b gone d moves up to row 2, so a removal going by the old
  // numbers from the top would take e instead. Five songs of 100 seconds less two leave 300, or
  // 00:05:00.
  select({1, 3});
  EXPECT_TRUE(form.Playlist().RowAt(1).ticked) << "the box follows the selection";
  form.removeButtonClick();
  EXPECT_EQ(numbers(), (QStringList{"1.", "2.", "3."}));
  EXPECT_EQ(titles(), (QStringList{"a", "c", "e"}));
  EXPECT_EQ(form.TotalLabelText(), "Total time: 00:05:00");

  // A song without a length counts four minutes, and taking it out takes them away again.
  form.clearPlayList();
  form.AddToPlaylist(librarySong("silent.mp3", 0));
  EXPECT_EQ(form.TotalLabelText(), "Total time: 00:04:00");
  select({0});
  form.removeButtonClick();
  EXPECT_EQ(form.TotalLabelText(), "Total time: 00:00:00");
}

// The window at its design size and at a narrow one: "#" 75, Genre 80 and
// Duration 100; artist, album and title share the rest, each at least 250.
TEST_F(PlaylistRows, ThePlaylistColumnsKeepTheirWidths) {
  // The fixed columns take 255 and the three others at least 750, 1,005 together. 1,111 leaves
  // room to share out; 700 does not, so there the columns must run past the view instead of
  // shrinking.
  for (const int width : {1111, 700}) {
    SCOPED_TRACE(width);
    form.resize(width, 665);
    form.show();
    QCoreApplication::processEvents();
    const QHeaderView* header = form.PlaylistView()->horizontalHeader();
    EXPECT_EQ(header->sectionSize(PlaylistModel::Number), 75);
    EXPECT_EQ(header->sectionSize(PlaylistModel::Genre), 80);
    EXPECT_EQ(header->sectionSize(PlaylistModel::Duration), 100);
    for (int column : {PlaylistModel::Artist, PlaylistModel::Album, PlaylistModel::Title})
      EXPECT_GE(header->sectionSize(column), 250) << column;
    if (width == 1111) {
      const QImage shot = form.grab().toImage();
      EXPECT_EQ(shot.size(), QSize(1111, 665));
      EXPECT_GE(header->length(), form.PlaylistView()->viewport()->width() - 3) << "the columns fill the view";
    }
    form.hide();
  }
}

TEST_F(PlaylistRows, MovingStopsAtTheEndsAndTheSelectionFollowsTheRow) {
  addSongs({"a", "b", "c"});
  struct Case {
    const char* what;
    int selected;
    int step;  // -1 up, +1 down
    QStringList order;
    int selectedAfter;
  };
  // The cases run on one list, each starting from the order the last one left. The third leaves a,
  // c, b, so moving the first row down swaps a with c and gives c, a, b. Reordering the cases
  // changes what they must expect.
  const Case cases[] = {
      {"up on the first row", 0, -1, {"a", "b", "c"}, 0},
      {"down on the last row", 2, 1, {"a", "b", "c"}, 2},
      {"up on the last row", 2, -1, {"a", "c", "b"}, 1},
      {"down on the first row", 0, 1, {"c", "a", "b"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    select({c.selected});
    c.step < 0 ? form.upButtonClick() : form.downButtonClick();
    EXPECT_EQ(titles(), c.order);
    const QModelIndexList selected = form.PlaylistView()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), c.selectedAfter);
    EXPECT_EQ(numbers(), (QStringList{"1.", "2.", "3."}));
    EXPECT_EQ(form.totalSeconds(), 600);
  }
}

TEST_F(PlaylistRows, ShuffleKeepsTheRowsAndTheTotal) {
  addSongs({"a", "b", "c", "d", "e", "f"}, 61);
  const QString total = form.TotalLabelText();
  form.shuffleButtonClick();
  QStringList shuffled = titles();
  EXPECT_EQ(form.TotalLabelText(), total);
  // A shuffle may by chance give back the old order, so the order is not checked. Sorting shows
  // that no title was lost or doubled.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (QStringList{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(PlaylistRows, QueueModeShowsTheQueueAndClearEmptiesItAndCloses) {
  const TSongPtr x = librarySong("x.mp3"), y = librarySong("y.mp3");
  pick({x, y}, true);
  form.AddToPlaylist(librarySong("kept.mp3"));
  // Set before the form is shown. The playlist holds "kept" at this point, and the view must give
  // the queue's x and y in its place.
  form.queueMode = true;
  form.show();
  EXPECT_EQ(titles(), (QStringList{"x", "y"})) << "the queue's songs in order";
  EXPECT_FALSE(form.LibraryPanel().isVisibleTo(&form)) << "the library half is hidden";
  form.clearButtonClick();
  queue->LockSongs();
  EXPECT_TRUE(queue->GetAllSongs().isEmpty());
  queue->UnlockSongs();
  EXPECT_FALSE(form.isVisible());

  form.queueMode = false;
  pick({x}, true);
  form.AddToPlaylist(y);
  form.clearButtonClick();
  EXPECT_EQ(form.Playlist().Count(), 0);
  queue->LockSongs();
  EXPECT_EQ(queue->GetAllSongs().size(), 1) << "normal mode leaves the queue alone";
  queue->UnlockSongs();
}

TEST_F(PlaylistRows, Top25ListsTheMostPlayedExistingFilesMostPlayedFirst) {
  // 40 play counts, least played first; the five most played files are gone.
  for (int i = 0; i < 40; ++i) playedFiles << librarySong(QStringLiteral("s%1.mp3").arg(i, 2, 10, QChar('0')))->GetFileName();
  // s35 to s39 lose their files but keep their play counts. Missing files must be passed over
  // before the list is cut to 25: s34 down to s10 are expected, whereas cutting first would leave
  // s34 to s15, just 20.
  for (int i = 35; i < 40; ++i) QFile::remove(playedFiles.at(i));
  form.AddToPlaylist(librarySong("earlier.mp3"));
  form.top25ButtonClick();
  QStringList expected;
  for (int i = 34; i >= 10; --i) expected << QStringLiteral("s%1").arg(i, 2, 10, QChar('0'));
  EXPECT_EQ(titles(), expected);

  playedFiles.clear();
  form.top25ButtonClick();
  EXPECT_EQ(form.Playlist().Count(), 0) << "no play counts, no songs";
}

TEST_F(PlaylistRows, CopyToDeviceLandsOnceInAFolderOrASubFolder) {
  const QList<TSongPtr> songs = addSongs({"a", "b"});
  // The two files named a.mp3 differ in content (the one below Mus is empty), so the check on the
  // landed bytes shows that the earlier row won.
  writeFileBytes(songs[0]->GetFileName(), "first song");
  writeFileBytes(songs[1]->GetFileName(), "second song");
  // The same file name from another root lands once.
  form.AddToPlaylist(librarySong("a.mp3", 200, "Mus"));
  // The panel shows over the shown window, as the button is on it.
  form.show();
  for (const QString folder : {roots.path() + "/stick", roots.path() + "/stick/Music"}) {
    SCOPED_TRACE(folder.toStdString());
    QDir().mkpath(folder);
    deviceFolder = folder;
    // The first round copies a and b and finds the third row's a.mp3 already landed: 2 and 1. The
    // second round finds all three there. The panel counts 3 both times, so its count does not add
    // up over the rounds.
    for (int round = 0; round < 2; ++round) {
      Log::memory().clear();
      form.CopyToDeviceButtonClick();
      ASSERT_TRUE(waitForCopy());
      EXPECT_EQ(readFileBytes(folder + "/a.mp3"), "first song");
      EXPECT_EQ(readFileBytes(folder + "/b.mp3"), "second song");
      EXPECT_EQ(progressPanel.Count(), 3) << "the panel counted every row";
      EXPECT_FALSE(progressPanel.isVisible());
      EXPECT_EQ(progressPanel.parentWidget(), nullptr) << "the panel left the window";
      EXPECT_TRUE(Log::memory().toText().contains(round == 0 ? "<2> copied, <1> already there"
                                                             : "<0> copied, <3> already there"));
    }
    // Two names for three rows; hidden files are counted so that a partial copy left behind would
    // fail this.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
  }
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(form.DevicePath(), roots.path() + "/stick/Music");
}

TEST_F(PlaylistRows, ACopyToAGoneDeviceIsReportedNeverAsSuccess) {
  addSongs({"a"});
  deviceFolder = roots.path() + "/unplugged";
  form.CopyToDeviceButtonClick();
  ASSERT_TRUE(waitForCopy());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].caption, "Copy to device");
  EXPECT_TRUE(Log::memory().toText().contains("Exception during 'Copy to device': "));
  EXPECT_FALSE(QFileInfo::exists(deviceFolder));

  // Nothing chosen, or nothing to copy: no copy at all.
  messages.clear();
  deviceFolder.clear();
  form.CopyToDeviceButtonClick();
  EXPECT_FALSE(form.IsCopyRunning());
  EXPECT_TRUE(messages.isEmpty());
}

// The panel's Cancel reaches the copy: it stops after the file in hand, and
// what landed are whole files from the top of the playlist.
TEST_F(PlaylistRows, CancelOnThePanelStopsTheCopyAfterTheFileInHand) {
  const QList<TSongPtr> songs = addSongs({"a", "b", "c", "d"});
  for (const TSongPtr& song : songs) writeFileBytes(song->GetFileName(), QByteArray(256 * 1024, 'x'));
  deviceFolder = roots.path() + "/stick";
  QDir().mkpath(deviceFolder);
  form.show();
  form.CopyToDeviceButtonClick();
  // Pressed straight after the start, with no event loop run by the test in between. How many
  // files get through depends on timing, so the checks below allow anything from none to four.
  progressPanel.cancelButtonClick();
  ASSERT_TRUE(waitForCopy());
  EXPECT_TRUE(Log::memory().toText().contains(", cancelled"));
  const QStringList landed = QDir(deviceFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  EXPECT_LE(landed.size(), 4);
  // Names come sorted, so with two files landed they must be a.mp3 and b.mp3; a gap or a later
  // song fails. The full 262,144 bytes rule out a file cut short.
  for (int i = 0; i < landed.size(); ++i) {
    EXPECT_EQ(landed[i], QString(QChar('a' + i)) + ".mp3") << "only whole files from the top";
    EXPECT_EQ(QFileInfo(deviceFolder + "/" + landed[i]).size(), 256 * 1024);
  }
  EXPECT_TRUE(messages.isEmpty()) << "a cancel is no failure";
}

TEST_F(PlaylistRows, TheLastDeviceFolderIsTheNextRunsStart) {
  EXPECT_EQ(form.DevicePath(), QDir::homePath()) << "the user's home at first";
  const QString folder = roots.path() + "/stick";
  QDir().mkpath(folder);
  {
    // A second form with the same partners, destroyed at the end of the block without waiting for
    // the copy. Its destructor has to cope with a copy that may still be running.
    TPlaylistManagerForm run;
    run.SetPartners(*this);
    run.SetDialogs(*this);
    run.AddToPlaylist(librarySong("a.mp3"));
    deviceFolder = folder;
    run.show();
    run.CopyToDeviceButtonClick();
    EXPECT_EQ(progressPanel.parentWidget(), &run);
  }
  // The panel is a member of the fixture. A Qt parent deletes its children, so a panel still
  // inside the form would be destroyed twice.
  EXPECT_EQ(progressPanel.parentWidget(), nullptr) << "the panel left the window before it went";
  EXPECT_EQ(TPropertyStorage::ReadString("PlaylistManagerForm", "DevicePath", ""), folder);
  EXPECT_TRUE(Log::memory().toText().contains("PlaylistManager: Destroy"));
  // A fresh form with no partners set: the folder comes from the stored settings, read as the form
  // is built.
  TPlaylistManagerForm next;
  EXPECT_EQ(next.DevicePath(), folder);
}

}  // namespace
