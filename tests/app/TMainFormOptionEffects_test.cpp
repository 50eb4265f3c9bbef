// Options changed in the settings dialog act on the real main window: its icon
// bars, lists, queue and skin buttons, and a restart in the same window mode.
#include <gtest/gtest.h>

#include <QDir>

#include "controls/TQuivButton.h"
#include "controls/TQuivIconBarControl.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/OptionCaptions.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "tests/app/MainWindowFixture.h"

using namespace OptionCaption;

namespace {

// These tests change options through TSettingsForm::setProperty, as the settings dialog holds
// them, and check that the running main window follows at once, with no setup call in between. The
// window has to be built and shown first, because the effects are read from its controls, its log
// and the restart command. Values that must be there from the start, such as music roots or the
// command line, are therefore set before the window is built.
class MainFormOptionEffects : public MainWindowFixture {
 protected:
  // Looks the bar up by its object name, which has to match the name the window gives it;
  // findChild returns null when there is none.
  static TQuivIconBarControl* bar(TMainForm& form, const char* name) {
    return form.findChild<TQuivIconBarControl*>(QLatin1String(name));
  }
  // A bar with count entries, all shown.
  static void fillBar(TQuivIconBarControl* bar, int count) {
    // Blank entries are enough, as only their Visible flags are read, so no skin or icon archive
    // is needed. The count must exceed the highest index a test looks at.
    std::vector<QuivIcon> icons(size_t(count), QuivIcon{});
    bar->SetQuivIconList(std::move(icons));
  }
};

}  // namespace

TEST_F(MainFormOptionEffects, ListQueueAndBarOptionsReachTheirControls) {
  TMainForm form;
  form.FormShow();
  ASSERT_TRUE(form.Started());
  TQuivIconBarControl* mainBar = bar(form, "QuivIconBarControl1");
  TQuivIconBarControl* exitBar = bar(form, "QuivExitIconBar");
  // 13 and 5 entries cover the highest indexes read below, 12 on the main bar and 4 on the exit
  // bar.
  fillBar(mainBar, 13);
  fillBar(exitBar, 5);
  TMyQueue* queue = form.queue();
  TQuivSongControl* songs = form.songControl();
  TQuivLibraryControl* library = form.libraryControl();
  // The check is a function and not a stored value, because it runs twice for each option, once
  // after each change.
  struct Case {
    QString key;
    std::function<bool()> reached;
  };
  // The bars are switched off before the rows for single entries run. Those rows still hold, since
  // an entry's Visible flag is kept in the list whether or not the bar is shown.
  const Case cases[] = {
      {kEnableCreditMode,
       [&] { return form.Player().Queue().CreditMode() && queue->CountText == QStringLiteral("Credit:"); }},
      {kUseCompactQueueView, [&] { return queue->CompactView(); }},
      {kAlwaysScroll, [&] { return queue->AlwaysScroll; }},
      {kShowSongPopularity, [&] { return songs->ShowPlayCount(); }},
      {kShowSongDetails, [&] { return songs->ShowRatings(); }},
      {kShowAndSortByTrackNumbers, [&] { return songs->ShowTrackNumbers(); }},
      {kSingleClickToAddSongToQueue, [&] { return songs->SingleClickSelect; }},
      {kShowClock, [&] { return songs->ShowClock(); }},
      {kUse24HourClock, [&] { return songs->Show24HourClock(); }},
      {kLeftAlignLibrary, [&] { return library->AlignLeft(); }},
      {kAutoSelectSubItemsInLibrary, [&] { return library->AutoSelectSubItems(); }},
      {kShowAllSongsWhenSelectingCategory, [&] { return library->ShowAllSongsOnHeaderClick(); }},
      {kShowIconBar, [&] { return !mainBar->isHidden(); }},
      {kShowExitIconBar, [&] { return !exitBar->isHidden(); }},
      {kShowPauseIcon, [&] { return mainBar->GetQuivIconList()[2].Visible; }},
      {kShowVolumeUpDownIcons,
       [&] { return mainBar->GetQuivIconList()[11].Visible && mainBar->GetQuivIconList()[12].Visible; }},
      {kShowShutdownWindowsIcon, [&] { return exitBar->GetQuivIconList()[4].Visible; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toStdString());
    // Setting true and then false proves the link whatever the option's state was before: a
    // control that ignored it would fail one of the two checks. Every option in the table ends up
    // off.
    TSettingsForm::setProperty(c.key, true);
    EXPECT_TRUE(c.reached());
    TSettingsForm::setProperty(c.key, false);
    EXPECT_FALSE(c.reached());
  }
  // Credit mode was switched off in the first row, and the label must have gone back to its other
  // text.
  EXPECT_EQ(queue->CountText, QStringLiteral("Queue:"));
  // Only the entries of the option change.
  EXPECT_TRUE(mainBar->GetQuivIconList()[1].Visible);
  // Entries 1 and 3 are the neighbours of the pause entry, 2, which was last switched off; they
  // must still be shown.
  EXPECT_TRUE(mainBar->GetQuivIconList()[3].Visible);
  form.CleanUp();
}

TEST_F(MainFormOptionEffects, EmbeddedCoversRestartTheProgramInItsWindowMode) {
  // Set before the window is built, as the restart command is expected to end with these same
  // arguments after the word "restart".
  CommandLineArgs = QStringLiteral("windowed");
  TMainForm form;
  form.ShowMainWindow();
  ASSERT_TRUE(form.Started());
  // This one call has to do three things: compose the restart command, go through the close query
  // and take the window off the screen.
  TSettingsForm::setProperty(kShowEmbeddedCoverImages, true);
  EXPECT_EQ(restartCmd, APPDIR + QStringLiteral("/TheQorvane restart windowed"));
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("MainForm: FormCloseQuery")));
  // The restart itself would run when the window goes.
  restartCmd.clear();
}

TEST_F(MainFormOptionEffects, UntickedSkinButtonIsHiddenAndStaysHiddenForTheNextSkin) {
  TMainForm form;
  form.FormShow();
  // The window is the button's parent and deletes it, so the test must not.
  auto* button = new TQuivButton(&form);
  button->setObjectName(QStringLiteral("EjectFunction"));
  button->setToolTip(QStringLiteral("Eject"));
  form.skinButtons << button;
  form.AddIconBarButtons();
  // The button gets a property of its own, placed directly below the heading for buttons.
  EXPECT_EQ(TSettingsForm::FindProperty(QStringLiteral("EjectFunction")),
            TSettingsForm::FindProperty(kHeaderButtons) + 1);
  // A new widget counts as hidden until it is shown, so without this call the check below would
  // pass even if the option did nothing.
  button->show();
  TSettingsForm::setProperty(QStringLiteral("EjectFunction"), false);
  EXPECT_TRUE(button->isHidden());
  EXPECT_EQ(TPropertyStorage::ReadString(QStringLiteral("Buttons"), QStringLiteral("EjectFunction_On"), {}),
            QStringLiteral("0"));

  // With the button's property gone, the next heading follows directly on the one for buttons.
  form.RemoveIconBarButtons();
  EXPECT_EQ(TSettingsForm::FindProperty(kHeaderMenuSettings),
            TSettingsForm::FindProperty(kHeaderButtons) + 1);
  // The button is shown again and added once more, as a newly loaded skin would do. Only the "0"
  // saved under its name can hide it now.
  button->show();
  form.AddIconBarButtons();
  EXPECT_TRUE(button->isHidden());
  form.CleanUp();
}

TEST_F(MainFormOptionEffects, Id3ChoiceAfterTheFirstShowingRebuildsTheWholeLibrary) {
  const QString root = folders.root() + QStringLiteral("/Music");
  ASSERT_TRUE(QDir().mkpath(root));
  // Root 0, "All", gets no path; root 1 is the real, empty folder made above. The roots are stored
  // before the window is built, so they are in place at its first showing.
  TPropertyStorage::WriteString(QStringLiteral("MusicRoots"), QStringLiteral("Count"), QStringLiteral("2"));
  TPropertyStorage::WriteString(QStringLiteral("MusicRoots"), QStringLiteral("Name_0"),
                                QStringLiteral("All"));
  TPropertyStorage::WriteString(QStringLiteral("MusicRoots"), QStringLiteral("Name_1"),
                                QStringLiteral("Music"));
  TPropertyStorage::WriteString(QStringLiteral("MusicRoots"), QStringLiteral("Path_1"), root);
  TMainForm form;
  form.FormShow();
  ASSERT_TRUE(form.Started());
  TSettingsForm* dialog = GetFactory()->GetSettingsForm();
  dialog->show();
  // The first showing writes to the log as well, so it is cleared here to leave only what the
  // option change causes.
  Log::memory().clear();
  TSettingsForm::setProperty(kUseId3TagsIfAvailable, true);
  const QString log = Log::memory().toText();
  EXPECT_TRUE(log.contains(QStringLiteral("CleanUpSongs: index=<-1>, remove=<False>")));
  EXPECT_TRUE(log.contains(QStringLiteral("FindSongs: Rebuild Roots <1>")));
  // The old songs must be cleared before the new search begins. If the search never ran, indexOf
  // would give -1 and the comparison would fail as well.
  EXPECT_LT(log.indexOf(QStringLiteral("CleanUpSongs: Done")), log.indexOf(QStringLiteral("FindSongs(All)")));
  EXPECT_FALSE(dialog->isVisible());
  form.CleanUp();
}
