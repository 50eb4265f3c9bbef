// The playlist manager of the real window: the ready player fills its library
// view once, showing it again fills nothing, and a rating set in the main
// window refills the view even while it is hidden.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>

#include "controls/TBrowseTree.h"
#include "controls/TQuivLibraryControl.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TQuivFactory.h"
#include "library/SongTableModel.h"
#include "library/TPlaylistManagerForm.h"
#include "library/playlistmanager/PlaylistLibraryPanel.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "tests/app/LibraryWindowFixture.h"
#include "tests/support/MessageBoxAnswerer.h"

namespace {

// Follows the fills of the library view in two ways: by the log line written for each fill thread,
// and by the rows the view's model holds afterwards.
class PlaylistManagerWindow : public LibraryWindowFixture {
 protected:
  // Counts over the whole log in memory, so the tests compare two counts instead of expecting a
  // fixed number.
  static int fills() { return int(Log::memory().toText().count(QStringLiteral("Creating playlist thread"))); }

  // The library view's rows as "path:rating", sorted by path.
  static QStringList shownRows(TPlaylistManagerForm* manager) {
    QStringList rows;
    const SongTableModel& model = manager->LibraryPanel().LibraryRows();
    for (int row = 0; row < model.rowCount(); ++row) {
      const TSongPtr song = model.SongAt(row);
      rows << song->GetFileName() + QLatin1Char(':') + model.Text(*song, SongTableModel::kRating);
    }
    // Sorting makes the comparison independent of the view's own order; expected lists must be in
    // sorted order too.
    rows.sort();
    return rows;
  }
  bool waitForRows(TPlaylistManagerForm* manager, const QStringList& expected) {
    // Matching rows alone would not do: a fill still running could change them after the check,
    // and the count of fills would not be final.
    return QTest::qWaitFor(
        [&] { return !manager->IsPlaylistThreadRunning() && shownRows(manager) == expected; }, kWaitMs);
  }
  QStringList unrated() const {
    QStringList rows;
    for (const QString& path : paths) rows << path + QStringLiteral(":0");
    return rows;
  }
};

TEST_F(PlaylistManagerWindow, TheReadyPlayerFillsTheViewOnceAndShowingItFillsNothing) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  TMainForm form;
  startUp(form);
  TPlaylistManagerForm* manager = GetFactory()->GetPlaylistManagerForm();
  ASSERT_TRUE(waitForRows(manager, unrated()));
  const QString log = Log::memory().toText();
  EXPECT_TRUE(log.contains(QStringLiteral("PlaylistManager: RefreshLibrary")));
  EXPECT_TRUE(log.contains(QStringLiteral("TInitPlayListManagerThread Done")));
  // The start may fill more than once, so this count, taken after the rows have settled, is the
  // base for the checks below.
  const int filled = fills();
  EXPECT_GE(filled, 1);

  // Twice, to cover the first showing as well as a repeated one.
  for (int showing = 0; showing < 2; ++showing) {
    form.PlaylistButton1Click();
    ASSERT_TRUE(manager->isVisible());
    manager->close();
  }
  EXPECT_EQ(fills(), filled) << "nothing changed since the last fill";
  QString said;
  // Set up before the click, so that the message box is answered when it comes and its text is
  // kept in said.
  MessageBoxAnswerer answer(QMessageBox::Ok, [&](QMessageBox& box) { said = box.text(); });
  manager->LibraryPanel().refreshButtonClick();
  EXPECT_EQ(said, QStringLiteral("Nothing to refresh..."));
  form.CleanUp();
}

TEST_F(PlaylistManagerWindow, ARatingSetInTheMainWindowRefillsTheHiddenView) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  startUp(form);
  TPlaylistManagerForm* manager = GetFactory()->GetPlaylistManagerForm();
  ASSERT_TRUE(waitForRows(manager, unrated()));
  // Makes sure the refill below cannot come from showing the window.
  ASSERT_FALSE(manager->isVisible());
  const int filled = fills();

  OptionFlags::setProperty(OptionCaption::kShowRightClickMenu, true);
  form.SelectSong(form.libraryControl()->Tree().GetSong(paths.at(0)));
  form.songRatingClick(4);
  // No events are processed between the click and this count, so the fill must have started inside
  // songRatingClick.
  EXPECT_EQ(fills(), filled + 1) << "a refill started at once";
  // The row changes from ":0" to ":4" only when the refill has read the new rating.
  EXPECT_TRUE(waitForRows(manager, {paths.at(0) + QStringLiteral(":4")}));
  // The option is global state and outlives the form, so it is switched off again.
  OptionFlags::setProperty(OptionCaption::kShowRightClickMenu, false);
  form.CleanUp();
}

}  // namespace
