// The chooser of several disc records: what each button leaves behind, the internet button shown
// only when offered, and its position kept from one showing to the next.

#include "network/ripper/TMultibleEntriesForm.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "platform/log/Log.h"
#include "platform/log/MemoryLog.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Runs the chooser once, pressing `button` (after picking `row` when it is not -1) from inside
// its loop; null closes it with the window's close button.
int choose(TMultibleEntriesForm& chooser, bool offerInternet, int row, const char* button,
           bool* internetShown = nullptr) {
  QTimer::singleShot(0, &chooser, [&] {
    if (internetShown)
      *internetShown = chooser.findChild<QPushButton*>(QStringLiteral("tryInternetButton"))->isVisible();
    if (row >= 0) chooser.findChild<QListWidget*>(QStringLiteral("EntriesListBox"))->setCurrentRow(row);
    if (button)
      chooser.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    else
      chooser.close();
  });
  return chooser.ChooseEntry({QStringLiteral("First"), QStringLiteral("Second")}, offerInternet);
}

}  // namespace

TEST(TMultibleEntriesForm, EachButtonLeavesItsChoiceAndFlag) {
  ScopedSettings settings;
  TMultibleEntriesForm chooser;
  EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Multible entries found!"));
  EXPECT_FALSE(chooser.TryInternet());
  bool internetShown = false;
  EXPECT_EQ(choose(chooser, true, 1, "SpeedButton1", &internetShown), 1);
  EXPECT_TRUE(internetShown);
  EXPECT_EQ(choose(chooser, false, 1, "tryInternetButton", &internetShown), -1);
  EXPECT_FALSE(internetShown);
  EXPECT_TRUE(chooser.TryInternet());
  // OK keeps the flag; only Cancel and the close button clear it.
  EXPECT_EQ(choose(chooser, true, 0, "SpeedButton1"), 0);
  EXPECT_TRUE(chooser.TryInternet());
  EXPECT_EQ(choose(chooser, true, 0, nullptr), -1);
  EXPECT_FALSE(chooser.TryInternet());
  choose(chooser, true, 0, "tryInternetButton");
  EXPECT_EQ(choose(chooser, true, 1, "SpeedButton2"), -1);
  EXPECT_FALSE(chooser.TryInternet());
  EXPECT_FALSE(chooser.findChild<QPushButton*>(QStringLiteral("tryInternetButton"))->isVisible());
}

TEST(TMultibleEntriesForm, ThePositionIsKeptFromOneShowingToTheNext) {
  ScopedSettings settings;
  Log::memory().clear();
  TMultibleEntriesForm chooser;
  QTimer::singleShot(0, &chooser, [&] {
    chooser.move(123, 87);
    chooser.findChild<QPushButton*>(QStringLiteral("SpeedButton2"))->click();
  });
  chooser.ChooseEntry({QStringLiteral("Only")}, false);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("MultibleEntriesForm: FormCloseQuery")));
  chooser.move(0, 0);
  QPoint shownAt;
  QTimer::singleShot(0, &chooser, [&] {
    shownAt = chooser.pos();
    chooser.close();
  });
  chooser.ChooseEntry({QStringLiteral("Only")}, false);
  EXPECT_EQ(shownAt, QPoint(123, 87));
  Log::memory().clear();
}
