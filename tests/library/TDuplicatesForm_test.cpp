// The duplicates finder over a recording partner, answered dialogs and song
// files generated in a temporary folder: the search from its button to the
// rows, deleting, sorting, setting duplicates aside, closing during a search,
// and the window's place and columns.

#include "library/TDuplicatesForm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <memory>

#include "library/DuplicateSearch.h"
#include "library/SongTableModel.h"
#include "platform/log/Log.h"
#include "tests/library/FakeDuplicatesDialogs.h"
#include "tests/library/FakeDuplicatesPartner.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetPictures.h"

namespace {

// The dialogs double records a question as the method's name with its text in brackets, and this
// is the entry expected for the delete question.
const QString kDeleteQuestion =
    QStringLiteral("Confirm(Do you really want to delete the selected file(s) from your computer?)");

// Drives the window through the same slots its buttons and timer use. The search runs on a worker
// thread, so a test has to wait for it and then call the tick by hand before it looks at the rows.
// Partner calls, dialog questions and log lines are recorded as text and compared with what is
// expected.
class DuplicatesFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::memory().clear();
    form.SetPartner(partner);
    form.SetDialogs(dialogs);
  }
  void TearDown() override {
    // The wait comes first, so that no search is still running when the partner is taken away from
    // the form.
    form.WaitForSearch();
    form.hide();
    form.DetachPartner();
    Log::memory().clear();
  }

  // A song whose file exists in the music folder, named by its name.
  TSongPtr song(const QString& name, const QString& artist, const QString& title,
                const QString& album = QStringLiteral("Album"),
                const QString& year = QStringLiteral("1999")) {
    const QString path = music.filePath(name + QStringLiteral(".mp3"));
    // The files all hold the same five bytes, so the groups a search finds come from the songs'
    // texts and not from file contents. The files have to exist for the tests that delete them.
    writeFileBytes(path, QByteArray("sound"));
    return std::make_shared<TSong>(title, artist, album, path, QStringLiteral("Pop"), year, QString(),
                                   QStringLiteral("Music"), 200, 3);
  }
  QString name(const TSongPtr& s) const { return QFileInfo(s->GetFileName()).completeBaseName(); }
  // The library's songs; the search runs, ends and its list is taken up at a tick.
  void findIn(std::vector<TSongPtr> songs) {
    // The list is moved into the partner first, so the count must be read from partner.songs and
    // not from the parameter, which is left in a moved-from state.
    partner.songs = std::move(songs);
    partner.visibleCount = int(partner.songs.size());
    form.findButtonClick();
    form.WaitForSearch();
    // Calling the tick directly avoids waiting for the 500 ms timer. Until a tick has run, the
    // ended search's rows are not in the table.
    form.Timer1Timer();
  }
  QStringList shownNames() const {
    QStringList names;
    for (const TSongPtr& s : form.Rows().Songs()) names.append(name(s));
    return names;
  }
  void selectRows(std::initializer_list<int> rows) {
    table()->clearSelection();
    for (int row : rows)
      table()->selectionModel()->select(form.Rows().index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Picks rows by song name, so a test need not know where sorting has put them. Select adds to
  // what is selected already, hence the clearing first.
  void selectSongs(const QStringList& names) {
    table()->clearSelection();
    for (int row = 0; row < form.Rows().rowCount(); ++row)
      if (names.contains(name(form.Rows().SongAt(row))))
        table()->selectionModel()->select(form.Rows().index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  bool onDisk(const QString& songName) const { return QFileInfo::exists(music.filePath(songName + ".mp3")); }
  QTableView* table() { return form.findChild<QTableView*>(QStringLiteral("libraryView")); }
  QPushButton* button(const char* objectName) {
    return form.findChild<QPushButton*>(QString::fromLatin1(objectName));
  }
  QProgressBar* progress() { return form.findChild<QProgressBar*>(QStringLiteral("AdvSmoothProgressBar1")); }
  QString log() const { return Log::memory().toText(); }

  ScopedProcessValues processValues;
  QTemporaryDir musicDir;
  // Initialised from musicDir, which must therefore stay declared above it. The deletion test
  // points it at another folder for each of its cases.
  QDir music{musicDir.path()};
  FakeDuplicatesPartner partner;
  FakeDuplicatesDialogs dialogs;
  // Declared last and so destroyed first, while the partner and dialogs it was given still exist.
  TDuplicatesForm form;
};

TEST_F(DuplicatesFormTest, TheWindowAsItOpens) {
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Find duplicates"));
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
  EXPECT_EQ(button("findButton")->toolTip(), QStringLiteral("Find duplicated songs in the library"));
  EXPECT_EQ(button("removeButton")->toolTip(), QStringLiteral("Delete file(s) from disk"));
  EXPECT_EQ(button("MoveToFolderBtn")->toolTip(), QStringLiteral("Auto-move duplicates to folder"));
  EXPECT_TRUE(button("MoveToFolderBtn")->isHidden());
  EXPECT_EQ(progress()->format(), QStringLiteral("%v songs handled"));
  const QTimer* timer = form.findChild<QTimer*>(QStringLiteral("Timer1"));
  // Stops the test here if the timer was not found, since the next lines use the pointer.
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 500);
  EXPECT_EQ(form.SortColumn(), 0);
  EXPECT_FALSE(form.SortDescending());
  EXPECT_EQ(form.SearchState(), DuplicateSearch::kIdle);
  EXPECT_TRUE(table()->showGrid());
  EXPECT_EQ(table()->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(table()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// The rows come with the tick after the search ended, sorted by artist, title
// and album; the button is back then, not before.
TEST_F(DuplicatesFormTest, FindShowsTheGroupsAtTheTickAfterTheSearchEnded) {
  struct Case {
    const char* name;
    std::vector<TSongPtr> songs;
    QStringList rows;
    bool anyOrder = false;  // the order is the locale's for texts differing in case only
  };
  // In "artist and title kept apart" both songs join to "abc", so a comparison of the joined texts
  // would pair them wrongly. In "later members first" the sort columns are all equal, so the rows
  // keep the order the search gives: the group's first song, A1, comes last. In the long sorting
  // case c1 has no partner and is not shown.
  const Case cases[] = {
      {"case apart", {song("z1", "Zefra", "Harbour"), song("z2", "ZEFRA", "harbour")}, {"z1", "z2"}, true},
      {"near misses",
       {song("h1", "Zefra", "Harbour"), song("h2", "Zefra", "Harbour (Live)"),
        song("h3", "Lamps", "Harbour")},
       {}},
      {"artist and title kept apart", {song("s1", "ab", "c"), song("s2", "a", "bc")}, {}},
      {"later members first",
       {song("A1", "A", "T"), song("A2", "A", "T"), song("A3", "A", "T")},
       {"A2", "A3", "A1"}},
      {"sorted by artist, then title, then album",
       {song("b1", "B", "T", "2"), song("a1", "A", "U", "2"), song("b2", "B", "T", "1"),
        song("a2", "A", "U", "1"), song("c1", "C", "T"), song("a3", "A", "T", "2"),
        song("a4", "A", "T", "1")},
       {"a4", "a3", "a2", "a1", "b2", "b1"}},
      {"empty library", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    partner.songs = c.songs;
    // Five more than the songs searched, which tells the two numbers apart: the bar's maximum
    // follows the partner's visible count, its final value the songs handled.
    partner.visibleCount = int(c.songs.size()) + 5;
    form.findButtonClick();
    EXPECT_FALSE(button("findButton")->isEnabled());
    EXPECT_EQ(progress()->maximum(), partner.visibleCount);
    EXPECT_EQ(form.Rows().rowCount(), 0) << "the list empties at the start";
    form.WaitForSearch();
    // The worker is done, but the state stays kEnded until the tick takes up the list and sets it
    // back to kIdle. The button follows the tick and not the worker.
    EXPECT_EQ(form.SearchState(), DuplicateSearch::kEnded);
    EXPECT_FALSE(button("findButton")->isEnabled()) << "until the tick";
    form.Timer1Timer();
    EXPECT_EQ(form.SearchState(), DuplicateSearch::kIdle);
    EXPECT_TRUE(button("findButton")->isEnabled());
    EXPECT_EQ(form.SongsHandled(), int(c.songs.size()));
    EXPECT_EQ(progress()->value(), int(c.songs.size()));
    EXPECT_EQ(progress()->text(), QString::number(c.songs.size()) + QStringLiteral(" songs handled"));
    QStringList shown = shownNames();
    // Both sides are compared in sorted order here, because a locale may put "Zefra" before or
    // after "ZEFRA".
    if (c.anyOrder) shown.sort();
    EXPECT_EQ(shown, c.rows);
  }
  // Six cases with two log lines each make twelve.
  EXPECT_EQ(log().count(QStringLiteral("FindDups")), 2 * 6) << "each search entered and left";
}

TEST_F(DuplicatesFormTest, DeletingRemovesTheDeletedSongsGroupsAndKeepsWhatCouldNotGo) {
  struct Case {
    const char* name;
    QStringList selected;
    bool yes;
    const char* playing;
    QStringList gone;          // files deleted
    QStringList removedSongs;  // RemoveSong calls, by name
    QStringList rows;          // rows left
    bool warned;
  };
  // Deleting p2 also takes p1's row away, since a song left alone is no longer a duplicate; p1's
  // file stays on disk. A playing song is skipped: with p1 playing and q2 selected beside it, the
  // P group stays whole and the Q group goes. A failed delete keeps its group and brings the
  // warning, while the other selected songs are still handled.
  const Case cases[] = {
      {"one song of a pair", {"p2"}, true, "", {"p2"}, {"p2"}, {"q2", "q1", "d2", "d1"}, false},
      {"No", {"p2", "q1"}, false, "", {}, {}, {"p2", "p1", "q2", "q1", "d2", "d1"}, false},
      {"a path that cannot be deleted", {"d1"}, true, "", {}, {}, {"p2", "p1", "q2", "q1", "d2", "d1"}, true},
      {"the playing song with another",
       {"p1", "q2"},
       true,
       "p1",
       {"q2"},
       {"q2"},
       {"p2", "p1", "d2", "d1"},
       false},
      {"a failure does not stop the rest",
       {"p2", "d1"},
       true,
       "",
       {"p2"},
       {"p2"},
       {"q2", "q1", "d2", "d1"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case lets the same file names be used again, whatever the case
    // before deleted. It is removed with its contents when the iteration ends.
    const QTemporaryDir caseDir;
    music.setPath(caseDir.path());
    const TSongPtr p1 = song("p1", "P", "Song"), p2 = song("p2", "P", "Song"), q1 = song("q1", "Q", "Song"),
                   q2 = song("q2", "Q", "Song");
    const TSongPtr d1 = song("d1", "R", "Song"), d2 = song("d2", "R", "Song");
    // A folder with something inside in the place of d1's file: unlink refuses it.
    QFile::remove(d1->GetFileName());
    // The inner folder keeps d1.mp3 from being an empty directory, so a call that removes empty
    // directories would fail on it as well.
    ASSERT_TRUE(music.mkpath(QStringLiteral("d1.mp3/inside")));
    findIn({p1, p2, q1, q2, d1, d2});
    ASSERT_EQ(shownNames(), (QStringList{"p2", "p1", "q2", "q1", "d2", "d1"}));
    // Drops what the search itself recorded, because the calls are compared below as a whole list.
    partner.calls.clear();
    dialogs.asked.clear();
    partner.current = nullptr;
    // An empty name matches none of the four songs, so current stays null and nothing counts as
    // playing.
    for (const TSongPtr& s : {p1, p2, q1, q2})
      if (name(s) == QString::fromLatin1(c.playing)) partner.current = s;
    dialogs.confirm = c.yes;
    selectSongs(c.selected);

    form.removeButtonClick();
    ASSERT_FALSE(dialogs.asked.isEmpty());
    EXPECT_EQ(dialogs.asked.first(), kDeleteQuestion);
    // d1 is left out because a directory stands in its place, which the next check covers.
    for (const QString& n : {"p1", "p2", "q1", "q2", "d2"})
      EXPECT_EQ(onDisk(n), !c.gone.contains(n)) << n.toStdString();
    EXPECT_TRUE(QFileInfo(music.filePath("d1.mp3")).isDir());
    QStringList removed;
    for (const QString& n : c.removedSongs) removed.append("RemoveSong(" + music.filePath(n + ".mp3") + ")");
    EXPECT_EQ(partner.calls, removed);
    EXPECT_EQ(shownNames(), c.rows);
    // Linux reports EISDIR when unlink is given a directory. The text is taken from strerror, so
    // it matches in whatever language the system words it.
    const QString warning = QStringLiteral("Warn(Not all songs were delete! Error <") +
                            QString::fromLocal8Bit(std::strerror(EISDIR)) + QStringLiteral(">)");
    EXPECT_EQ(dialogs.asked.contains(warning), c.warned) << dialogs.asked.join('\n').toStdString();
    EXPECT_EQ(log().contains("Duplicates: Unable to delete file <" + d1->GetFileName() + ">"), c.warned);
    Log::memory().clear();
  }
}

TEST_F(DuplicatesFormTest, DeletingWithoutSelectedRowsAsksNothing) {
  findIn({song("a1", "A", "T"), song("a2", "A", "T")});
  // Makes sure that no row left selected by the search could reach the delete button.
  table()->clearSelection();
  form.removeButtonClick();
  EXPECT_TRUE(dialogs.asked.isEmpty());
  EXPECT_TRUE(onDisk("a1") && onDisk("a2"));
}

// Header clicks: the sorted column again turns the order; another column keeps it.
TEST_F(DuplicatesFormTest, HeaderClicksSortByTheColumnThenArtistTitleAndAlbum) {
  // Equal years everywhere but one group; the names tell artist, title, album.
  findIn({song("B-t-2", "B", "t", "2", "2001"), song("B-t-1", "B", "t", "1", "2001"),
          song("A-u-1", "A", "u", "1", "2001"), song("A-u-2", "A", "u", "2", "2001"),
          song("A-t-1", "A", "t", "1", "2001"), song("A-t-2", "A", "t", "2", "2001"),
          song("C-t-1", "C", "t", "1", "1990"), song("C-t-2", "C", "t", "2", "1990")});
  QHeaderView* header = table()->horizontalHeader();
  struct Click {
    int column;
    int sortColumn;
    bool descending;
    QStringList rows;
  };
  // Starting from column 0 ascending, the first click on the year keeps ascending and the second
  // turns it. Album and artist then take over the descending order, and the last click on the
  // artist turns it back. Descending reverses the tie-breakers too: by album, the "2" rows run C,
  // B, then A-u before A-t.
  const Click clicks[] = {
      {SongTableModel::kYear,
       SongTableModel::kYear,
       false,
       {"C-t-1", "C-t-2", "A-t-1", "A-t-2", "A-u-1", "A-u-2", "B-t-1", "B-t-2"}},
      {SongTableModel::kYear,
       SongTableModel::kYear,
       true,
       {"B-t-2", "B-t-1", "A-u-2", "A-u-1", "A-t-2", "A-t-1", "C-t-2", "C-t-1"}},
      {SongTableModel::kAlbum,
       SongTableModel::kAlbum,
       true,
       {"C-t-2", "B-t-2", "A-u-2", "A-t-2", "C-t-1", "B-t-1", "A-u-1", "A-t-1"}},
      {SongTableModel::kArtist,
       SongTableModel::kArtist,
       true,
       {"C-t-2", "C-t-1", "B-t-2", "B-t-1", "A-u-2", "A-u-1", "A-t-2", "A-t-1"}},
      {SongTableModel::kArtist,
       SongTableModel::kArtist,
       false,
       {"A-t-1", "A-t-2", "A-u-1", "A-u-2", "B-t-1", "B-t-2", "C-t-1", "C-t-2"}},
  };
  for (const Click& click : clicks) {
    SCOPED_TRACE(click.column);
    // Emitting the header's signal stands in for a mouse click, so the window need not be shown.
    emit header->sectionClicked(click.column);
    EXPECT_EQ(form.SortColumn(), click.sortColumn);
    EXPECT_EQ(form.SortDescending(), click.descending);
    EXPECT_EQ(header->sortIndicatorSection(), click.sortColumn);
    EXPECT_EQ(shownNames(), click.rows);
  }
  // A new search's rows come sorted by the setting the clicks left.
  emit header->sectionClicked(SongTableModel::kYear);
  // findIn takes its list by value, so partner.songs is copied before it is assigned over. The
  // last click left the year ascending, the order expected of the new rows.
  findIn(partner.songs);
  EXPECT_EQ(shownNames(),
            (QStringList{"C-t-1", "C-t-2", "A-t-1", "A-t-2", "A-u-1", "A-u-2", "B-t-1", "B-t-2"}));
  // Deleting keeps the kept rows' keys: the next sort needs none made anew.
  selectSongs({"C-t-1"});
  // Removes C-t-1, and with it the row of C-t-2, now alone in its group. Six rows are left for the
  // sort that follows.
  form.removeButtonClick();
  EXPECT_TRUE(form.Rows().HasSortKeys(SongTableModel::kYear));
  emit header->sectionClicked(SongTableModel::kYear);
  EXPECT_EQ(shownNames(), (QStringList{"B-t-2", "B-t-1", "A-u-2", "A-u-1", "A-t-2", "A-t-1"}));
}

TEST_F(DuplicatesFormTest, ClosedDuringASearchTheWindowAddsNoRowsAndTheButtonComesBackWhenItEnds) {
  std::vector<TSongPtr> songs;
  // The title is the same throughout and the artist repeats every 700 songs, so artists 0 to 599
  // have three songs and 600 to 699 have two. All 2000 are duplicates, which is the row count a
  // complete search must show. The paths are bare numbers, as no file is opened.
  for (int i = 0; i < 2000; ++i)
    songs.push_back(std::make_shared<TSong>("Title", QString::number(i % 700), "Album", QString::number(i),
                                            "Pop", "1999", "", "Music", 200, 3));
  partner.songs = songs;
  partner.visibleCount = 2000;
  form.show();
  form.findButtonClick();
  // Closing hides the window and asks the search to stop without waiting for it. The worker may
  // still be running when the window is shown again, so the button has to stay disabled until a
  // tick sees the end.
  form.close();
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(form.StopRequested());
  EXPECT_TRUE(log().contains(QStringLiteral("DuplicatesForm: FormCloseQuery")));
  form.show();
  EXPECT_FALSE(button("findButton")->isEnabled()) << "the worker has not been seen to end";
  form.WaitForSearch();
  form.Timer1Timer();
  // Showing the window again does not undo the stop: the list of the search that was closed on is
  // not taken up, although the bar still runs to its end.
  EXPECT_EQ(form.Rows().rowCount(), 0);
  EXPECT_TRUE(button("findButton")->isEnabled());
  EXPECT_EQ(progress()->value(), 2000);
  // The next search shows its rows again.
  findIn(songs);
  EXPECT_EQ(form.Rows().rowCount(), 2000);
}

TEST_F(DuplicatesFormTest, GoingAwayDuringASearchWaitsForIt) {
  std::vector<TSongPtr> songs;
  for (int i = 0; i < 50000; ++i)
    songs.push_back(std::make_shared<TSong>("Title", QString::number(i % 9000), "Album", QString::number(i),
                                            "Pop", "1999", "", "Music", 200, 3));
  partner.songs = songs;
  // A form of its own, so that it can be destroyed in the middle of the test. It gets no
  // WaitForSearch() or DetachPartner(), which leaves the waiting to its destructor; the 50,000
  // songs make it likely that the search is still running then.
  auto doomed = std::make_unique<TDuplicatesForm>();
  doomed->SetPartner(partner);
  doomed->findButtonClick();
  doomed.reset();  // a thread destroyed while it runs would abort the program
  // There is no value to compare: reaching this line means the program was not aborted.
  SUCCEED();
}

TEST_F(DuplicatesFormTest, ThePlaceOverTheMainWindowAndTheColumnWidths) {
  QWidget mainWindow;
  mainWindow.setGeometry(300, 200, 1400, 1000);
  form.PlaceOver(mainWindow);
  // The place is inset by 50 on the left and right and by 100 at the top and bottom: (10 + 50, 20
  // + 100) with 1280 - 100 by 1024 - 200. The main window above gives (350, 300) and 1300 x 800 in
  // the same way.
  EXPECT_EQ(TDuplicatesForm::PlaceFor(QRect(10, 20, 1280, 1024)), QRect(60, 120, 1180, 824));
  // The two songs differ in case alone and so form a group. Their long artist pushes one column
  // past its least width, while the short album and title leave theirs at 250.
  findIn({song("w1", "An artist whose name is far longer than the column's least width of 250 pixels", "T"),
          song("w2", "an artist whose name is far longer than the column's least width of 250 pixels", "t")});
  form.show();
  EXPECT_EQ(form.pos(), QPoint(350, 300));
  const QImage picture = testpictures::Grab(&form);
  EXPECT_EQ(picture.size(), QSize(1300, 800));

  QTableView* view = table();
  EXPECT_GT(view->columnWidth(SongTableModel::kArtist), 250) << "as wide as its text";
  EXPECT_EQ(view->columnWidth(SongTableModel::kAlbum), 250);
  EXPECT_EQ(view->columnWidth(SongTableModel::kTitle), 250);
  const int fixed[][2] = {{SongTableModel::kGenre, 100},
                          {SongTableModel::kYear, 60},
                          {SongTableModel::kMusicRoot, 110},
                          {SongTableModel::kRating, 80},
                          {SongTableModel::kPopularity, 100}};
  for (const auto& [column, width] : fixed) EXPECT_EQ(view->columnWidth(column), width) << column;
  // The path column is checked against the measured text because the temporary folder's name, and
  // so the path's length, changes from run to run.
  EXPECT_GT(view->columnWidth(SongTableModel::kPath),
            QFontMetrics(view->font()).horizontalAdvance(form.Rows().SongAt(0)->GetFileName()));
  EXPECT_EQ(form.Rows().data(form.Rows().index(0, SongTableModel::kRating), Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignCenter));
  EXPECT_EQ(form.Rows().flags(form.Rows().index(0, 0)) & Qt::ItemIsUserCheckable, Qt::NoItemFlags);
}

// The hidden button still works: the first song of each group in the rows'
// order stays, the others are set aside below the chosen folder.
TEST_F(DuplicatesFormTest, MoveToFolderSetsAsideAllButTheFirstOfEachGroup) {
  const QTemporaryDir target;
  partner.roots = {QStringLiteral("/music"), QStringLiteral("/more")};
  findIn({song("x1", "X", "T"), song("y1", "Y", "T"), song("x2", "X", "T"), song("x3", "X", "T"),
          song("y2", "Y", "T")});
  // x1 and y1 were handed in first but come last in their groups, so x2 and y2 are the songs that
  // stay.
  ASSERT_EQ(shownNames(), (QStringList{"x2", "x3", "x1", "y2", "y1"}));
  partner.calls.clear();
  dialogs.folder = target.path();
  form.MoveToFolderBtnClick();
  const auto moved = [&](const QString& n) {
    return "MoveSingleSong(" + music.filePath(n + ".mp3") + ",/music;/more,Duplicates," + target.path() +
           "/Duplicates)";
  };
  // The moves and the sort lie between the begin and end of one library update, and the export
  // follows once it has ended. The songs are moved in row order, x3, x1, then y1.
  EXPECT_EQ(partner.calls, (QStringList{"BeginLibraryUpdate()", moved("x3"), moved("x1"), moved("y1"),
                                        "SortLibrary()", "EndLibraryUpdate()", "ExportLibrary()"}));
  EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("ChooseFolder(Move duplicates to folder)")});
  // Setting songs aside does not take their rows out of the table, unlike deleting.
  EXPECT_EQ(shownNames(), (QStringList{"x2", "x3", "x1", "y2", "y1"}));
  EXPECT_TRUE(log().contains("MoveToFolder: Folder=<" + target.path() + ">"));
}

TEST_F(DuplicatesFormTest, MoveToFolderStopsEarlyWithAReason) {
  struct Case {
    const char* name;
    bool rows;
    bool searching;
    QString folder;
    QString logged;
  };
  // The first two cases offer a folder that exists, so the folder cannot be what stops them. An
  // empty folder name is how the dialog reports a cancel.
  const Case cases[] = {
      {"a search runs", true, true, QStringLiteral("/tmp"), QStringLiteral("MoveToFolder: not ready")},
      {"no rows", false, false, QStringLiteral("/tmp"), QStringLiteral("MoveToFolder: Nothing to do")},
      {"cancelled", true, false, QString(), QStringLiteral("MoveToFolder: Cancel chosen")},
      {"no such folder", true, false, QStringLiteral("/no/such/folder"),
       QStringLiteral("MoveToFolder: Folder=</no/such/folder> does not exists!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    findIn(c.rows ? std::vector<TSongPtr>{song("a1", "A", "T"), song("a2", "A", "T")}
                  : std::vector<TSongPtr>{});
    // This search is left without a tick, so the form is still busy when the move is asked for.
    // Its start also empties the rows, yet the reason logged is "not ready", so that check comes
    // before the one for rows.
    if (c.searching) form.findButtonClick();
    // Cleared after the search was started, so what is found below comes from the move alone.
    partner.calls.clear();
    Log::memory().clear();
    dialogs.folder = c.folder;
    form.MoveToFolderBtnClick();
    EXPECT_TRUE(log().contains(QStringLiteral("MoveToFolder")));
    EXPECT_TRUE(log().contains(c.logged)) << log().toStdString();
    EXPECT_TRUE(partner.calls.isEmpty());
    // Ends the search the first case left open and takes up its result, so that the next case can
    // start its own. In the other cases there is nothing left to wait for.
    form.WaitForSearch();
    form.Timer1Timer();
  }
}

}  // namespace
