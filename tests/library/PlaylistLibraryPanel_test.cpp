// The playlist manager's library half over a recording partner and host with
// songs generated in the test: the fill on its thread and when it runs again,
// the search and its keys, sorting, the tick boxes, adding, the preview,
// ratings and moves.

#include "library/playlistmanager/PlaylistLibraryPanel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <future>
#include <memory>

#include "controls/PlayCountIndex.h"
#include "library/SongTableModel.h"
#include "platform/log/Log.h"
#include "tests/library/FakePlaylistLibraryHost.h"
#include "tests/library/FakePlaylistLibraryPartner.h"

namespace {

using Column = SongTableModel::Column;

// Drives one panel through its public calls, its child widgets and synthetic mouse and key events,
// then compares what it shows with what the partner and host recorded. The partner supplies the
// songs, search results, roots and play counts; the host answers for dialogs, beeps and the
// playlist. A fill runs on its own thread, so a test starts it and pumps events until the rows
// have arrived before it looks at them. Widgets are looked up by object name, which makes those
// names part of what is tested. A last test works on the table model alone, without a panel.
class PlaylistLibraryPanelTest : public ::testing::Test {
 protected:
  // The log outlives a single test, and some tests count lines in it, so it starts empty. The
  // clicks work with viewport coordinates, so the panel gets a fixed size before a test shows it.
  void SetUp() override {
    Log::memory().clear();
    panel.SetPartner(partner);
    panel.SetDialogs(host);
    panel.resize(1400, 500);
  }
  // The override cursor belongs to the whole application. The loop takes off leftovers after the
  // check has reported them, so that one failing test doesn't make the following ones fail too.
  void TearDown() override {
    panel.hide();
    panel.DetachPartner();
    // The panel gives back every wait cursor it took.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  }

  // The file name comes from the title and extension, so songs that need separate play counts must
  // differ in title. No file is written. The root is what GetCategory() returns later.
  TSongPtr song(const QString& title, const QString& artist = QStringLiteral("Artist"), int rating = 0,
                const QString& year = QStringLiteral("2000"), const QString& root = QStringLiteral("Music"),
                const QString& extension = QStringLiteral(".mp3")) {
    return std::make_shared<TSong>(title, artist, QStringLiteral("Album"), folder.filePath(title + extension),
                                   QStringLiteral("Pop"), year, QString(), root, 180, rating);
  }
  // count songs of a root, their titles numbered.
  std::vector<TSongPtr> generated(int count, const QString& root) {
    // Multiplying by 7919 scatters the artists, so a sort by artist has real work to do: with 300
    // songs, rows 0, 1, 2 and 3 get artists 0, 119, 238 and 57. The product is an int, which holds
    // up to a count of about 271,000. Ratings cycle through 0 to 5.
    std::vector<TSongPtr> songs;
    songs.reserve(count);
    for (int i = 0; i < count; ++i)
      songs.push_back(song(root + QStringLiteral(" %1").arg(i),
                           QStringLiteral("Artist %1").arg((i * 7919) % count), i % 6, QStringLiteral("1990"),
                           root));
    return songs;
  }
  // Pumps events until the fill's rows are shown.
  void waitForFill() {
    // The loop has to pump events, not just sleep, because the finished rows are taken over on
    // this thread. The deadline turns a fill that hangs into a failure after 30 seconds.
    const QDeadlineTimer deadline(30000);
    while (panel.IsPlaylistThreadRunning() && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A failed ASSERT leaves this helper but not the test that called it, so the checks that
    // follow still run.
    ASSERT_FALSE(panel.IsPlaylistThreadRunning());
  }
  // Starts a fill only if the panel still needs one: a fresh panel does, a filled one needs
  // MarkRefreshNeeded() first.
  void fill() {
    panel.RefreshLibrary();
    waitForFill();
  }
  // Lists the titles in row order, top to bottom, so comparing with an expected list checks the
  // sorting and the content together.
  static QStringList titlesOf(const SongTableModel& rows) {
    QStringList titles;
    for (const TSongPtr& s : rows.Songs()) titles.append(s->GetTitle());
    return titles;
  }
  // Finds the child by its object name and gives nullptr if there is none, as do the other lookups
  // below.
  QTableView* view(const char* name) { return panel.findChild<QTableView*>(QString::fromLatin1(name)); }
  QTableView* libraryView() { return view("libraryView"); }
  QTableView* searchView() { return view("searchView"); }
  QLineEdit* edit() { return panel.findChild<QLineEdit*>(QStringLiteral("SearchEdit")); }
  QPushButton* button(const char* name) { return panel.findChild<QPushButton*>(QString::fromLatin1(name)); }
  QMenu* menu(const char* name) { return panel.findChild<QMenu*>(QString::fromLatin1(name)); }
  // Compares the whole text and returns the first match, or nullptr if no action has that text.
  static QAction* item(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
      if (action->text() == text) return action;
    return nullptr;
  }
  // Replaces the selection: the clear comes first and sends its own deselection, which the panel
  // answers by clearing ticks. Each row is then added on its own, in the order given.
  static void selectRows(QTableView* table, std::initializer_list<int> rows) {
    table->clearSelection();
    for (int row : rows)
      table->selectionModel()->select(table->model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Sorted because the selection model promises no row order; the expected lists can then be
  // written in ascending order.
  static QList<int> selectedRows(QTableView* table) {
    QList<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows()) rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // Sends the event straight to the viewport, where item views take their mouse input, and returns
  // once it is handled. On a release the left button is the one that changed but is no longer
  // held, so the held buttons are empty.
  static void mouse(QTableView* table, QEvent::Type type, const QPoint& at) {
    QWidget* viewport = table->viewport();
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
  }
  // Where the style draws the tick box of a row.
  static QRect tickBox(QTableView* table, int row) {
    // The box has no widget of its own, so its place is asked from the style with an option built
    // like the view's: the row's first cell as the rectangle, plus the flag saying that the item
    // has a check box.
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.rect = table->visualRect(table->model()->index(row, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    return table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
  }
  static void clickTickBox(QTableView* table, int row) {
    const QPoint at = tickBox(table, row).center();
    mouse(table, QEvent::MouseButtonPress, at);
    mouse(table, QEvent::MouseButtonRelease, at);
  }
  // Clicks five pixels inside the left edge of the section. The viewport position already takes
  // horizontal scrolling into account.
  void clickHeader(int column) {
    QHeaderView* header = ActiveHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, 5));
  }
  QHeaderView* ActiveHeader() {
    // isHidden() tells whether the view itself was hidden, even if the panel isn't shown. With
    // isVisible(), a test that never shows the panel would get the search view's header.
    return (libraryView()->isHidden() ? searchView() : libraryView())->horizontalHeader();
  }
  // True means that somebody accepted the key. Qt offers an ignored key press to the parent
  // widgets as well, so false means that neither the target nor a parent took it. The target needs
  // no focus.
  bool key(QWidget* target, QEvent::Type type, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(type, code, modifiers);
    return QCoreApplication::sendEvent(target, &event) && event.isAccepted();
  }
  // Shows the songs as a search's result.
  void search(const QList<TSongPtr>& songs) {
    // The partner returns this list whatever the text is, so "abc" serves just to pass the minimum
    // of three characters.
    partner.found = songs;
    edit()->setText(QStringLiteral("abc"));
    panel.SearchButtonClick();
    ASSERT_FALSE(searchView()->isHidden());
  }

  // The order of the members matters: folder is built from folderDir and panel from host. Members
  // are destroyed in reverse, so the panel goes first, while the partner and host it refers to
  // still exist.
  QTemporaryDir folderDir;
  QDir folder{folderDir.path()};
  FakePlaylistLibraryPartner partner;
  FakePlaylistLibraryHost host;
  PlaylistLibraryPanel panel{host};
};

TEST_F(PlaylistLibraryPanelTest, ShownTwiceWithoutALibraryChangeTheLibraryIsFilledOnce) {
  // Handed over out of order, so that the expected a, b, c can only come from sorting by artist:
  // Alpha, Beta, Gamma.
  partner.songs = {song("b", "Beta"), song("a", "Alpha"), song("c", "Gamma")};
  panel.show();
  panel.PrepareShow();
  fill();
  EXPECT_EQ(titlesOf(panel.LibraryRows()), (QStringList{"a", "b", "c"})) << "sorted by artist";
  EXPECT_EQ(panel.windowTitle(), QStringLiteral("The Qorvane - Playlist Manager"));
  EXPECT_TRUE(panel.findChild<QProgressBar*>(QStringLiteral("refreshProgressBar"))->isHidden());
  EXPECT_EQ(
      partner.callsOf(QStringLiteral("ShowBalloon")),
      QStringList{QStringLiteral("ShowBalloon(0|Please wait...|Loading library...|refreshButton|1|0)")});
  EXPECT_EQ(partner.callsOf(QStringLiteral("CloseBalloons")).size(), 1);
  EXPECT_FALSE(panel.IsRefreshNeeded());

  // Going through the whole show sequence again with no change marked must not ask the partner for
  // its songs a second time.
  panel.hide();
  panel.show();
  panel.PrepareShow();
  panel.RefreshLibrary();
  EXPECT_FALSE(panel.IsPlaylistThreadRunning());
  EXPECT_EQ(partner.callsOf(QStringLiteral("AllSongs")).size(), 1);
  EXPECT_EQ(panel.LibraryRows().rowCount(), 3);

  // The button takes a different path from RefreshLibrary(): with nothing marked it tells the user
  // so, where RefreshLibrary() stays silent.
  button("refreshButton")->click();
  EXPECT_EQ(host.callsOf(QStringLiteral("Message")),
            QStringList{QStringLiteral("Message(Nothing to refresh...|Refresh Library|64)")});
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("TInitPlayListManagerThread Done")));
}

// A library change marked while the window is hidden refills at the next
// RefreshLibrary; the window editing the queue never refills.
TEST_F(PlaylistLibraryPanelTest, AMarkedChangeRefillsWithTheNewSongsButNotInQueueMode) {
  partner.songs = {song("Old")};
  fill();
  ASSERT_EQ(titlesOf(panel.LibraryRows()), QStringList{"Old"});

  partner.songs = {song("New 2", "B"), song("New 1", "A")};
  // In queue mode both RefreshLibrary() and the button leave the library alone, and the button
  // shows no message either. The mark has to survive this, or the change would be lost once the
  // mode is left.
  host.queueMode = true;
  panel.MarkRefreshNeeded();
  panel.RefreshLibrary();
  EXPECT_FALSE(panel.IsPlaylistThreadRunning());
  EXPECT_EQ(partner.callsOf(QStringLiteral("AllSongs")).size(), 1);
  EXPECT_TRUE(panel.IsRefreshNeeded());
  button("refreshButton")->click();
  EXPECT_EQ(partner.callsOf(QStringLiteral("AllSongs")).size(), 1);
  EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(' ').toStdString();

  // No new mark is set here: the one from before the queue mode is what starts this fill.
  host.queueMode = false;
  panel.RefreshLibrary();
  waitForFill();
  EXPECT_EQ(titlesOf(panel.LibraryRows()), (QStringList{"New 1", "New 2"}));
  EXPECT_TRUE(partner.callsOf(QStringLiteral("ShowBalloon")).isEmpty()) << "hidden: no balloon";
  EXPECT_TRUE(partner.callsOf(QStringLiteral("CloseBalloons")).isEmpty())
      << "the main window's own hints stay while a hidden fill ends";
}

// A root taken away while a big fill runs: the fill is stopped and waited for,
// and the refill shows none of the removed root's songs.
TEST_F(PlaylistLibraryPanelTest, ARootRemovedDuringAFillStopsItAndTheRefillLeavesTheRootOut) {
  // The kept songs come after 50000 others, so the first fill has plenty left to do when it is
  // stopped. Both fills share the same song objects.
  const std::vector<TSongPtr> kept = generated(300, QStringLiteral("Kept"));
  partner.songs = generated(50000, QStringLiteral("Removed"));
  partner.songs.insert(partner.songs.end(), kept.begin(), kept.end());
  panel.show();
  panel.PrepareShow();
  panel.RefreshLibrary();
  EXPECT_TRUE(panel.IsPlaylistThreadRunning());
  QProgressBar* progress = panel.findChild<QProgressBar*>(QStringLiteral("refreshProgressBar"));
  EXPECT_FALSE(progress->isHidden());
  // The bar counts all songs of the fill, 50000 + 300. No events are pumped between the start and
  // these checks, so its text still stands at the first song.
  EXPECT_EQ(progress->maximum(), 50300);
  EXPECT_EQ(progress->text(), QStringLiteral("Handling song 0"));

  // When this returns, the thread has ended and the wait cursor is back off, without the test
  // pumping any events. Only then is it right to swap the partner's songs, which the fill was
  // working from.
  panel.StopAndWaitForPlaylistThread();
  EXPECT_FALSE(panel.IsPlaylistThreadRunning());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  partner.songs = kept;
  panel.MarkRefreshNeeded();
  panel.RefreshLibrary();
  waitForFill();
  // A late word of the stopped fill changes nothing.
  QCoreApplication::processEvents();
  const SongTableModel& rows = panel.LibraryRows();
  ASSERT_EQ(rows.rowCount(), 300);
  for (const TSongPtr& s : rows.Songs()) ASSERT_EQ(s->GetCategory(), QStringLiteral("Kept"));
  EXPECT_EQ(partner.callsOf(QStringLiteral("AllSongs")).size(), 2);
  const QString log = Log::memory().toText();
  EXPECT_TRUE(log.contains(QStringLiteral("StopAndWaitForPlaylistThread")));
  // The stopped fill writes its closing line as well as the completed one, hence two.
  EXPECT_EQ(log.count(QStringLiteral("TInitPlayListManagerThread Done")), 2);
}

// The fill sorts by the sort column, the popularity column's texts included,
// which come from the play counts.
TEST_F(PlaylistLibraryPanelTest, TheFillSortsByThePopularityTexts) {
  PlayCountIndex::List counts;
  // The counts are looked up by file name. "Never" gets no entry on purpose and must show as
  // "00000".
  const std::vector<TSongPtr> songs = {song("Never"), song("Often"), song("Once")};
  counts.AddObject(songs[1]->GetFileName(), QStringLiteral("00042"));
  counts.AddObject(songs[2]->GetFileName(), QStringLiteral("00001"));
  PlayCountIndex index;
  index.SetList(&counts);
  partner.playCounts = &index;
  partner.songs = songs;
  panel.show();
  // The first click picks the column in ascending order, the second turns it to descending. Both
  // come before the fill, so the order below is made by the fill and not by a click on finished
  // rows.
  clickHeader(Column::kPopularity);
  clickHeader(Column::kPopularity);
  ASSERT_EQ(panel.SortColumn(), Column::kPopularity);
  ASSERT_TRUE(panel.SortDescending());
  fill();
  // The texts all have five digits, so comparing them as text gives the numeric order: "00042",
  // "00001", "00000".
  EXPECT_EQ(titlesOf(panel.LibraryRows()), (QStringList{"Often", "Once", "Never"}));
  EXPECT_EQ(panel.LibraryRows().index(2, Column::kPopularity).data().toString(), QStringLiteral("00000"));
  // The index and counts are locals that end with this body, before TearDown() runs, so the panel
  // has to let go of them here. TearDown() then detaches again, which means a repeated detach must
  // do no harm.
  panel.DetachPartner();
  partner.playCounts = nullptr;
}

TEST_F(PlaylistLibraryPanelTest, ShortSearchesAndSearchesWithoutResultsBeepAndKeepTheLibrary) {
  const TSongPtr found = song("Found");
  struct Case {
    const char* text;
    QList<TSongPtr> result;
    QStringList partnerCalls;
    QStringList hostCalls;
    bool searchShown;
  };
  // The successful search stands last because the cases share one panel, and the others expect the
  // library still in view. The two short texts have a song ready to be found, which shows that the
  // length check comes before the partner is asked.
  const Case cases[] = {
      {"ab",
       {found},
       {"ShowBalloon(0|Error|Minimum 3 characters required|SearchButton|0|4000)"},
       {"Beep()"},
       false},
      {"",
       {found},
       {"ShowBalloon(0|Error|Minimum 3 characters required|SearchButton|0|4000)"},
       {"Beep()"},
       false},
      {"zzzz", {}, {"FindSongsMatching(zzzz)"}, {"Beep()"}, false},
      {"fou", {found}, {"FindSongsMatching(fou)"}, {}, true},
  };
  panel.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared for each case, so the whole call lists can be compared and an extra call would be
    // noticed too.
    partner.calls.clear();
    host.calls.clear();
    partner.found = c.result;
    edit()->setText(QString::fromLatin1(c.text));
    button("SearchButton")->click();
    EXPECT_EQ(partner.calls, c.partnerCalls);
    EXPECT_EQ(host.calls, c.hostCalls);
    EXPECT_EQ(searchView()->isVisible(), c.searchShown);
    EXPECT_EQ(libraryView()->isVisible(), !c.searchShown);
  }
  EXPECT_EQ(titlesOf(panel.SearchRows()), QStringList{"Found"});
}

// Enter searches without reaching the box, Escape goes back to the library, and
// so does a key that leaves the box empty; with Shift, Ctrl or Alt neither key counts.
TEST_F(PlaylistLibraryPanelTest, TheSearchBoxKeys) {
  partner.found = {song("Found")};
  panel.show();
  // returnPressed comes from the box's own key handling, so it counts just the Enter presses that
  // the panel let through.
  QSignalSpy returns(edit(), &QLineEdit::returnPressed);
  edit()->setText(QStringLiteral("foun"));
  key(edit(), QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_TRUE(partner.callsOf(QStringLiteral("FindSongsMatching")).isEmpty());
  // Enter on the number pad carries the keypad modifier, which must not be treated like Shift,
  // Ctrl or Alt.
  EXPECT_TRUE(key(edit(), QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier));
  EXPECT_EQ(partner.callsOf(QStringLiteral("FindSongsMatching")), QStringList{"FindSongsMatching(foun)"});
  EXPECT_TRUE(searchView()->isVisible());
  EXPECT_EQ(returns.count(), 1) << "only the Shift+Enter reached the box";

  // A release that leaves text changes nothing; one that leaves the box empty goes back.
  edit()->setText(QStringLiteral("fou"));
  key(edit(), QEvent::KeyRelease, Qt::Key_Backspace);
  EXPECT_TRUE(searchView()->isVisible());
  // Setting the text stands in for the deletion; the key release after it is what makes the panel
  // look at the empty box.
  edit()->setText(QString());
  key(edit(), QEvent::KeyRelease, Qt::Key_Backspace);
  EXPECT_TRUE(libraryView()->isVisible());
  EXPECT_FALSE(searchView()->isVisible());

  search({song("Again")});
  key(edit(), QEvent::KeyPress, Qt::Key_Escape, Qt::ControlModifier);
  key(edit(), QEvent::KeyRelease, Qt::Key_Escape, Qt::ControlModifier);
  EXPECT_TRUE(searchView()->isVisible()) << "Ctrl+Escape is not Escape";
  // Escape is split in two: the press is accepted so that it doesn't travel on to the window, and
  // the release does the work of emptying the box and going back.
  key(edit(), QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_TRUE(searchView()->isVisible()) << "the press is only swallowed";
  key(edit(), QEvent::KeyRelease, Qt::Key_Escape);
  EXPECT_TRUE(libraryView()->isVisible());
  EXPECT_TRUE(edit()->text().isEmpty());
  EXPECT_TRUE(host.callsOf(QStringLiteral("Beep")).isEmpty());
  EXPECT_FALSE(key(edit(), QEvent::KeyPress, Qt::Key_Escape)) << "nothing to go back from: on to the window";
  // Text in the box is enough for the panel to claim Escape, even with the library already in
  // view.
  edit()->setText(QStringLiteral("typed"));
  EXPECT_TRUE(key(edit(), QEvent::KeyPress, Qt::Key_Escape)) << "the typed text goes first";
}

// Rating clicked twice sorts up, then down; another column keeps the direction.
TEST_F(PlaylistLibraryPanelTest, AHeaderClickFlipsItsOwnColumnAndKeepsTheDirectionForAnother) {
  // Each title spells out its rating and year: "r1y3" is rating 1, year 2003. The two run in
  // opposite directions, so rating ascending and year descending give the same list.
  partner.songs = {song("r1y3", "A", 1, "2003"), song("r3y1", "B", 3, "2001"), song("r2y2", "C", 2, "2002"),
                   song("r0y4", "D", 0, "2004")};
  panel.show();
  fill();
  QHeaderView* header = libraryView()->horizontalHeader();
  clickHeader(Column::kRating);
  EXPECT_EQ(titlesOf(panel.LibraryRows()), (QStringList{"r0y4", "r1y3", "r2y2", "r3y1"}));
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  clickHeader(Column::kRating);
  EXPECT_EQ(titlesOf(panel.LibraryRows()), (QStringList{"r3y1", "r2y2", "r1y3", "r0y4"}));
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  // The direction is still descending from the second rating click, so the new column starts with
  // 2004 rather than 2001.
  clickHeader(Column::kYear);
  EXPECT_EQ(titlesOf(panel.LibraryRows()), (QStringList{"r0y4", "r1y3", "r2y2", "r3y1"}));
  EXPECT_EQ(header->sortIndicatorSection(), Column::kYear);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_TRUE(panel.SortDescending());

  // The same setting sorts a search's result, and a click there sorts it.
  search({song("y1", "X", 0, "2001"), song("y3", "X", 0, "2003"), song("y2", "X", 0, "2002")});
  EXPECT_EQ(titlesOf(panel.SearchRows()), (QStringList{"y3", "y2", "y1"}));
  clickHeader(Column::kYear);
  EXPECT_EQ(titlesOf(panel.SearchRows()), (QStringList{"y1", "y2", "y3"}));
  EXPECT_EQ(searchView()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
  // Back in the library, its rows follow the setting too.
  key(edit(), QEvent::KeyRelease, Qt::Key_Escape);
  // The last click was made over the search result, yet it set the shared order to year ascending,
  // so the library now starts with 2001.
  EXPECT_EQ(titlesOf(panel.LibraryRows()), (QStringList{"r3y1", "r2y2", "r1y3", "r0y4"}));
}

// Texts compare by the locale's collation, case-sensitively, numbers as text.
TEST_F(PlaylistLibraryPanelTest, TitlesSortByTheCollationOfTheirText) {
  const QStringList titles = {"b", "B", "a", "10", "9", "Ä", "z"};
  for (const QString& title : titles) partner.songs.push_back(song(title));
  fill();
  clickHeader(Column::kTitle);
  // The expected order is computed with a collator of the same locale instead of being written
  // out, because the place of "Ä" or "B" depends on the machine's locale.
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseSensitive);
  QStringList expected = titles;
  std::stable_sort(expected.begin(), expected.end(),
                   [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
  EXPECT_EQ(titlesOf(panel.LibraryRows()), expected);
  // Without the collator's numeric mode, "10" comes before "9" since the first characters decide.
  EXPECT_LT(expected.indexOf("10"), expected.indexOf("9"));
}

TEST_F(PlaylistLibraryPanelTest, ClearRatingRatesTheSelectedRowsZeroAndShowsIt) {
  partner.songs = {song("One", "A", 3), song("Two", "B", 4), song("Three", "C", 5)};
  panel.show();
  fill();
  // Two clicks give ratings in descending order: 5, 4, 3. Clearing the top row must therefore send
  // it to the bottom, which makes the new sort visible.
  clickHeader(Column::kRating);
  clickHeader(Column::kRating);
  ASSERT_EQ(titlesOf(panel.LibraryRows()), (QStringList{"Three", "Two", "One"}));
  selectRows(libraryView(), {0});
  QAction* clear = item(menu("ratingsMenu"), QStringLiteral("Clear rating"));
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
  // This context limits Ctrl+0 to the time when the widget that owns the action, or one of its
  // children, has the focus.
  EXPECT_EQ(clear->shortcutContext(), Qt::WidgetWithChildrenShortcut);
  clear->trigger();
  EXPECT_EQ(partner.callsOf(QStringLiteral("SetRating")), QStringList{"SetRating(Three,0)"});
  EXPECT_EQ(titlesOf(panel.LibraryRows()), (QStringList{"Two", "One", "Three"})) << "sorted again";
  EXPECT_EQ(panel.LibraryRows().index(2, Column::kRating).data().toString(), QStringLiteral("0"));

  // Nothing selected, nothing rated.
  libraryView()->clearSelection();
  item(menu("ratingsMenu"), QStringLiteral("5"))->trigger();
  EXPECT_EQ(partner.callsOf(QStringLiteral("SetRating")).size(), 1);
}

TEST_F(PlaylistLibraryPanelTest, TheRatingKeysWorkInThePanel) {
  partner.songs = {song("One", "A", 3)};
  panel.show();
  // Qt delivers shortcuts just in the active window, so the test must wait until the window system
  // has activated the panel. The focus set below is needed for the same reason.
  panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  fill();
  selectRows(libraryView(), {0});
  libraryView()->setFocus();
  QTest::keyClick(libraryView(), Qt::Key_4, Qt::ControlModifier);
  EXPECT_EQ(partner.callsOf(QStringLiteral("SetRating")), QStringList{"SetRating(One,4)"});
  EXPECT_EQ(panel.LibraryRows().index(0, Column::kRating).data().toString(), QStringLiteral("4"));
}

// The pop-up opened over the search view moves that view's selection; ratings
// are for the library view only.
TEST_F(PlaylistLibraryPanelTest, MoveToOtherRootMovesTheSelectionOfTheViewThePopUpWasOpenedOver) {
  partner.songs = {song("Library 1"), song("Library 2")};
  partner.rootNames = {"First", "Second"};
  panel.show();
  fill();
  // The library keeps a selection of its own as a decoy: "Library 2" must not turn up in the move
  // asked for over the search view.
  selectRows(libraryView(), {1});
  search({song("Found 1"), song("Found 2"), song("Found 3")});
  selectRows(searchView(), {2, 0});

  // Emitting the signal opens the pop-up just as a right click would, without depending on where
  // the platform takes the click. The call returns with the menu open, so each one is hidden again
  // further down.
  emit searchView()->customContextMenuRequested(QPoint(5, 5));
  QMenu* moves = menu("moveMenu");
  EXPECT_FALSE(menu("ratingsMenu")->menuAction()->isEnabled());
  ASSERT_EQ(moves->actions().size(), 2);
  EXPECT_TRUE(moves->isEnabled());
  moves->menuAction()->trigger();
  EXPECT_TRUE(partner.callsOf(QStringLiteral("MoveSongsToOtherRoot")).isEmpty()) << "the parent does nothing";
  // The argument is the position in rootNames, so 1 means "Second". The rows were selected as 2, 0
  // but are handed over top to bottom.
  moves->actions().at(1)->trigger();
  EXPECT_EQ(partner.callsOf(QStringLiteral("MoveSongsToOtherRoot")),
            QStringList{"MoveSongsToOtherRoot(Found 1,Found 3,1)"});
  menu("libraryPopupMenu")->hide();

  // Over the library view without a selection: nothing to move; the ratings are offered.
  edit()->clear();
  key(edit(), QEvent::KeyRelease, Qt::Key_Backspace);
  libraryView()->clearSelection();
  emit libraryView()->customContextMenuRequested(QPoint(5, 5));
  EXPECT_TRUE(menu("ratingsMenu")->menuAction()->isEnabled());
  moves->actions().at(0)->trigger();
  EXPECT_EQ(partner.callsOf(QStringLiteral("MoveSongsToOtherRoot")).size(), 1);
  menu("libraryPopupMenu")->hide();

  // The move menu is built anew each time the pop-up opens; with no root names it stays in place
  // but is disabled.
  partner.rootNames.clear();
  emit libraryView()->customContextMenuRequested(QPoint(5, 5));
  EXPECT_FALSE(moves->isEnabled());
  menu("libraryPopupMenu")->hide();
}

// Selecting ticks, deselecting clears, a box clicked by itself toggles only
// itself; Add gives the ticked rows to the playlist top to bottom.
TEST_F(PlaylistLibraryPanelTest, AddGivesTheTickedRowsToThePlaylistInOrderAndClearsTheSelection) {
  partner.songs = {song("A", "1"), song("B", "2"), song("C", "3"), song("D", "4")};
  panel.show();
  fill();
  // Lets the shown window work through its pending events first, since the clicks below depend on
  // where the rows are laid out.
  QTest::qWait(0);
  const SongTableModel& rows = panel.LibraryRows();
  // Selecting three rows and then two of them covers both directions: row 1 gets its tick from the
  // first call and loses it in the second.
  selectRows(libraryView(), {2, 0, 1});
  selectRows(libraryView(), {2, 0});
  clickTickBox(libraryView(), 3);
  EXPECT_EQ(selectedRows(libraryView()), (QList<int>{0, 2})) << "the box click leaves the selection";
  EXPECT_EQ(rows.TickedRows(), (QList<int>{0, 2, 3}));
  EXPECT_EQ(rows.index(3, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  // Row 0 loses its tick but stays selected, so ticks and selection can differ. Add goes by the
  // ticks, which is why the box is clicked once more before the button.
  clickTickBox(libraryView(), 0);
  EXPECT_EQ(rows.TickedRows(), (QList<int>{2, 3}));
  EXPECT_EQ(selectedRows(libraryView()), (QList<int>{0, 2}));
  clickTickBox(libraryView(), 0);

  button("addButton")->click();
  EXPECT_EQ(host.calls, (QStringList{"AddToPlaylist(A)", "AddToPlaylist(C)", "AddToPlaylist(D)"}));
  EXPECT_TRUE(selectedRows(libraryView()).isEmpty());
  EXPECT_TRUE(rows.TickedRows().isEmpty());

  // A double click adds its row.
  host.calls.clear();
  const QPoint cell = libraryView()->visualRect(rows.index(1, Column::kTitle)).center();
  // This is the full sequence Qt sends for a double click. The single recorded call shows that the
  // first press and release add nothing by themselves.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease})
    mouse(libraryView(), type, cell);
  EXPECT_EQ(host.calls, QStringList{"AddToPlaylist(B)"});
}

TEST_F(PlaylistLibraryPanelTest, ThePreviewPlaysAudioOnlyAndItsButtonsFollowTheSwitch) {
  struct Case {
    const char* title;
    const char* extension;
    const char* root;
    QStringList partnerCalls;
    QStringList hostCalls;
  };
  // The file's extension decides, not the root: the song under "Spotify" is started like a local
  // one, while the .mp4 never reaches the partner and leads to a message.
  const Case cases[] = {
      {"Song", ".mp3", "Music", {"StartPreview(Song)"}, {}},
      {"Streamed", ".mp3", "Spotify", {"StartPreview(Streamed)"}, {}},
      {"Clip", ".mp4", "Music", {}, {"Message(Only audio files can be played|Error|16)"}},
  };
  partner.previewOn = true;
  panel.show();
  panel.PrepareShow();
  EXPECT_TRUE(button("listenButton")->isVisible());
  EXPECT_TRUE(button("stopButton")->isVisible());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A new search result arrives with no selection, so each case can first check that the button
    // does nothing without one.
    search({song(c.title, "X", 0, "2000", c.root, c.extension)});
    partner.calls.clear();
    host.calls.clear();
    button("listenButton")->click();
    EXPECT_TRUE(partner.calls.isEmpty()) << "nothing selected";
    selectRows(searchView(), {0});
    button("listenButton")->click();
    EXPECT_EQ(partner.calls, c.partnerCalls);
    EXPECT_EQ(host.calls, c.hostCalls);
  }
  partner.calls.clear();
  button("stopButton")->click();
  panel.StopPreview();
  EXPECT_EQ(partner.calls, (QStringList{"StopPreview()", "StopPreview()"}));

  // The switch is read in PrepareShow(), so the buttons change after that call and not when the
  // value does.
  partner.previewOn = false;
  panel.PrepareShow();
  EXPECT_FALSE(button("listenButton")->isVisible());
  EXPECT_FALSE(button("stopButton")->isVisible());
}

// Asked from another thread while a fill runs and after; a search or a
// refresh click waits for the fill.
TEST_F(PlaylistLibraryPanelTest, IsPlaylistThreadRunningWhileAFillRunsAndAfter) {
  partner.songs = generated(20000, QStringLiteral("Music"));
  partner.found = {song("Found")};
  panel.show();
  panel.RefreshLibrary();
  // get() blocks this thread without pumping events, so the question must be answered on the
  // asking thread. An answer that needed this thread's event loop would hang here.
  EXPECT_TRUE(std::async(std::launch::async, [this] { return panel.IsPlaylistThreadRunning(); }).get());
  edit()->setText(QStringLiteral("Found"));
  panel.SearchButtonClick();
  // Marked so that the refresh click has a reason to fill. Without the mark, a missing second
  // AllSongs call would prove nothing about the running fill.
  panel.MarkRefreshNeeded();
  panel.refreshButtonClick();
  EXPECT_TRUE(partner.callsOf(QStringLiteral("FindSongsMatching")).isEmpty());
  EXPECT_EQ(partner.callsOf(QStringLiteral("AllSongs")).size(), 1);
  EXPECT_EQ(panel.windowTitle(), QStringLiteral("Please wait..."));
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
  waitForFill();
  EXPECT_FALSE(std::async(std::launch::async, [this] { return panel.IsPlaylistThreadRunning(); }).get());
  EXPECT_EQ(panel.LibraryRows().rowCount(), 20000);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(PlaylistLibraryPanelTest, ThePanelGoingWhileAFillRunsStopsTheFill) {
  partner.songs = generated(50000, QStringLiteral("Music"));
  // A panel of its own, because the fixture's panel lives until the test is over. It shares the
  // partner and host with that one.
  auto doomed = std::make_unique<PlaylistLibraryPanel>(host);
  doomed->SetPartner(partner);
  doomed->show();
  doomed->RefreshLibrary();
  ASSERT_TRUE(doomed->IsPlaylistThreadRunning());
  doomed.reset();
  // Runs whatever the fill had queued for the panel, which must not reach the destroyed object.
  // The wait cursor taken at the start has to be given back by the destructor.
  QCoreApplication::processEvents();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(PlaylistLibraryPanelTest, WithoutTheAllLibraryTheViewStaysEmpty) {
  // Without that library the refresh counts as done: no thread starts, the need is cleared, and
  // the partner's song stays out of the view.
  partner.hasAllLibrary = false;
  partner.songs = {song("Unseen")};
  panel.show();
  panel.RefreshLibrary();
  EXPECT_FALSE(panel.IsPlaylistThreadRunning());
  EXPECT_FALSE(panel.IsRefreshNeeded());
  EXPECT_EQ(panel.LibraryRows().rowCount(), 0);
  EXPECT_EQ(panel.windowTitle(), QStringLiteral("The Qorvane - Playlist Manager"));
}

// The ranks a fill hands over are the ones its column sorts with again; a
// rating change makes the rating column's ranks anew.
TEST(SongTableModelTest, HandedOverKeysAreKeptAndARatingChangeRemakesTheRatingKeys) {
  SongTableModel rows(QStringLiteral("PlaylistManagerForm"));
  const auto make = [](const QString& title, int rating) {
    return std::make_shared<TSong>(title, "", "", "/m/" + title + ".mp3", "", "", "", "Music", 1, rating);
  };
  const QList<TSongPtr> songs = {make("a", 1), make("b", 2), make("c", 3)};
  // Ranks that order the titles backwards prove the model sorts with them.
  rows.SetSortedSongs(songs, nullptr, SongTableModel::kTitle, {2, 1, 0});
  // The ranks run parallel to the songs, so c holds rank 0 and comes first in ascending order.
  // Ranks made from the titles would put a first.
  rows.sort(SongTableModel::kTitle, Qt::AscendingOrder);
  EXPECT_EQ(rows.SongAt(0)->GetTitle(), QStringLiteral("c"));

  rows.sort(SongTableModel::kRating, Qt::AscendingOrder);
  EXPECT_EQ(rows.SongAt(0)->GetTitle(), QStringLiteral("a"));
  // Setting the rating on the song tells the model nothing; RatingChanged() does. With the old
  // ranks a would stay on top, with new ones the ratings 2, 3, 5 put it last.
  rows.SongAt(0)->SetRating(5);
  rows.RatingChanged(0);
  rows.sort(SongTableModel::kRating, Qt::AscendingOrder);
  EXPECT_EQ(rows.SongAt(2)->GetTitle(), QStringLiteral("a"));
  // The rows have been reordered since the ranks were handed over, so each rank must have
  // travelled with its song for c to come first again.
  rows.sort(SongTableModel::kTitle, Qt::AscendingOrder);
  EXPECT_EQ(rows.SongAt(0)->GetTitle(), QStringLiteral("c")) << "the title keys moved with their rows";
}

}  // namespace
