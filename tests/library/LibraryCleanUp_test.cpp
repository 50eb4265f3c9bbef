#include "library/LibraryCleanUp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "core/LibraryScanMode.h"
#include "library/MoveMenus.h"

TEST(LibraryCleanUp, StopsReadersBeforeEmptyingAndReloadsOnlyWithoutScan) {
  for (int scanMode : {0, 1}) {
    QStringList calls;
    LibraryCleanUpHooks h;
    h.stopSecondTimer = [&] {
      calls << "timer off";
      return true;
    };
    h.restoreSecondTimer = [&](bool ran) { calls << QString("timer %1").arg(ran ? "on" : "off"); };
    h.stopReaders = [&] { calls << "readers"; };
    h.beginUpdate = [&] { calls << "begin"; };
    h.endUpdate = [&] { calls << "end"; };
    h.clearTree = [&](int index, bool remove) { calls << QString("clear %1 %2").arg(index).arg(remove); };
    h.reloadPlaylist = [&] { calls << "reload"; };
    LibraryScanMode = scanMode;
    LibraryCleanUp::CleanUpSongs(2, true, h);
    LibraryScanMode = 0;
    QStringList expected = {"timer off", "readers", "begin", "clear 2 1", "end"};
    if (scanMode == 0) expected << "reload";
    expected << "timer on";
    EXPECT_EQ(calls, expected) << scanMode;
  }
}

TEST(MoveMenus, ItemsAreRootNamesInRootOrder) {
  QMenu menu;
  FillMoveMenu(&menu, {"Rock", "R&B"});
  FillMoveMenu(&menu, {"Rock", "R&B", "Pop"});
  const QList<QAction*> items = menu.actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[1]->text(), "R&&B");
  EXPECT_EQ(MoveMenuTargetIndex(items[2]), 2);
  EXPECT_EQ(MoveMenuTargetIndex(menu.menuAction()), -1);
}
