// The song search window on the real main window: a search finds the library's
// songs, "Add to queue" queues the chosen ones through the playback's
// admission (a song already queued stays once) and the song plays; "Play now"
// while a song plays puts the choice at the top and starts it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "core/OptionCaptions.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "library/TSongSearchForm.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TMyQueue.h"
#include "tests/app/LibraryWindowFixture.h"

namespace {

class SongSearchWindowTest : public LibraryWindowFixture {
 protected:
  // Searches text in the window and selects the rows whose titles are given.
  static void searchAndSelect(TSongSearchForm& search, const QString& text, const QStringList& titles) {
    search.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(text);
    search.SearchButtonClick();
    auto* table = search.findChild<QTableView*>(QStringLiteral("libraryView"));
    table->clearSelection();
    for (int row = 0; row < table->model()->rowCount(); ++row) {
      const QString title = table->model()->index(row, 2).data().toString();
      if (titles.contains(title))
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  static QStringList queuedTitles(TMainForm& form) {
    QStringList titles;
    form.Player().Queue().LockSongs();
    for (const TSongPtr& song : form.Player().Queue().GetAllSongs()) titles << song->GetTitle();
    form.Player().Queue().UnlockSongs();
    return titles;
  }
};

TEST_F(SongSearchWindowTest, AddToQueueQueuesTheChosenSongsOnceAndTheFirstPlays) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright"), QStringLiteral("Calm")});
  TMainForm form;
  startUp(form);
  form.ShowSongSearch();
  TSongSearchForm& search = *GetFactory()->GetSongSearchForm();
  searchAndSelect(search, QStringLiteral("Bright"), {QStringLiteral("Bright")});
  search.addToQueueButtonClick();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return queuedTitles(form) == QStringList{QStringLiteral("Bright")}; }, kWaitMs));

  // The same song again with two others: the duplicate is refused, the others come.
  searchAndSelect(search, QStringLiteral("Zefra"), {"Alive", "Bright", "Calm"});
  search.addToQueueButtonClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return queuedTitles(form).size() == 3; }, kWaitMs))
      << queuedTitles(form).join(",").toStdString();
  EXPECT_EQ(queuedTitles(form).count(QStringLiteral("Bright")), 1);
  playAtTheTick(form, paths.at(1));
  search.close();
  form.CleanUp();
}

TEST_F(SongSearchWindowTest, PlayNowWhileASongPlaysStartsTheChoiceAtOnce) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright"), QStringLiteral("Calm")});
  TMainForm form;
  startUp(form);
  pickThroughTheLists(form, paths.at(0));
  playAtTheTick(form, paths.at(0));
  form.ShowSongSearch();
  TSongSearchForm& search = *GetFactory()->GetSongSearchForm();
  searchAndSelect(search, QStringLiteral("Calm"), {QStringLiteral("Calm")});
  search.playNowButtonClick();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        form.secondTimerTimer();
        return currentPath(form) == paths.at(2);
      },
      kWaitMs));
  EXPECT_TRUE(search.isVisible()) << "Play now leaves the window open";
  EXPECT_TRUE(form.secondTimer()->isActive()) << "the tick runs again";
  search.close();
  form.CleanUp();
}

// The saved Play Now option holds from the window's first showing after a start, before
// anyone touches the option.
class SongSearchPlayNowOptionTest : public SongSearchWindowTest,
                                    public ::testing::WithParamInterface<bool> {};

TEST_P(SongSearchPlayNowOptionTest, TheFirstShowingFollowsTheSavedOption) {
  const bool saved = GetParam();
  writeLibrary({QStringLiteral("Alive")});
  TPropertyStorage::WriteString(QStringLiteral("PropertyList"),
                                OptionCaption::kShowPlayNowButtonInSearchDialog + QStringLiteral("_On"),
                                saved ? QStringLiteral("1") : QStringLiteral("0"));
  TMainForm form;
  startUp(form);
  form.menuSearchButtonClick();
  TSongSearchForm& search = *GetFactory()->GetSongSearchForm();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&search, kWaitMs));
  EXPECT_EQ(search.findChild<QAbstractButton*>(QStringLiteral("playNowButton"))->isVisible(), saved);
  search.close();
  form.CleanUp();
}

INSTANTIATE_TEST_SUITE_P(SavedOption, SongSearchPlayNowOptionTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "On" : "Off");
                         });

}  // namespace
