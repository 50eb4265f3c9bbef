#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "controls/TQuivLibraryControl.h"
#include "library/BrowseTreeTarget.h"
#include "library/ImportState.h"
#include "library/LibraryFile.h"
#include "library/LibraryImport.h"
#include "library/TImportThread.h"
#include "tests/support/CountingSongStop.h"
#include "tests/support/TestEnvironment.h"

// The start of a library's road: the import thread fills the library browser
// while it shows its update screen; the one-second tick then sorts, shows the
// checked roots and ends the update.
TEST(LibraryRoad, ImportOnItsThreadIntoTheBrowserThenReady) {
  ScopedDataDir data;
  writeFileBytes(LibraryFile::DatabasePath(),
                 "Night Drive}|{Lamps, The}|{Coastline}|{/m/rock/a.mp3}|{Pop}|{1998}|{3}|{4}|{211}|{-1\r\n"
                 "Alive}|{Zefra}|{Gold}|{/m/pop/b.mp3}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n"
                 "Intro}|{Zefra}|{Gold}|{/m/pop/c.mp3}|{Dance}|{2004}|{2}|{0}|{180}|{-1\r\n");
  QWidget window;
  auto* browser = new TQuivLibraryControl(&window);
  BrowseTreeTarget target(*browser);
  ImportState state;
  CountingSongStop songStop;
  LibraryImport importer(state, target, songStop);
  LibraryImportInput input;
  input.rootPaths = {"/m/rock", "/m/pop"};
  input.rootNames = {"Rock", "Pop"};
  input.rowCaptions = {"All", "Rock", "Pop"};
  input.sortMode = 1;
  const QList<bool> checked = {true, true, false};

  browser->BeginUpdate();
  TImportThread thread([&] { importer.ImportLibrary(input); });
  thread.start();
  thread.wait();
  ASSERT_EQ(state.Value(), ImportState::kImportDone);
  EXPECT_TRUE(browser->IsUpdating());

  state.TickImportCheck({}, [&] {
    browser->Tree().SortLibrary();
    for (int i = 0; i < checked.size(); ++i) browser->Tree().ShowSubLibrary(i, checked[i]);
    browser->EndUpdate();
  });
  EXPECT_EQ(state.Value(), ImportState::kApplicationReady);
  EXPECT_FALSE(browser->IsUpdating());
  EXPECT_TRUE(browser->ShowSubItems());
  QCoreApplication::processEvents();  // the cover switch set from the import thread
  EXPECT_FALSE(browser->ShowCovers());
  EXPECT_EQ(browser->Tree().GetTotalSongCount(), 3);
  EXPECT_EQ(browser->Tree().GetVisibleSongCount(), 1);  // Pop is not checked
  QList<TSongPtr> found;
  browser->FindSongsMatching(false, "zefra", found);
  EXPECT_TRUE(found.isEmpty());
  browser->FindSongsMatching(true, "zefra", found);
  EXPECT_EQ(found.size(), 2);
}
