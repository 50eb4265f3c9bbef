// What a changed option does to the running program, seen through a recording
// stand-in for the main window.
#include "settings/OptionEffects.h"

#include <gtest/gtest.h>

#include <QSlider>

#include "core/DisplayNames.h"
#include "core/OptionCaptions.h"
#include "core/ProcessValues.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "platform/pointer/PointerConfinement.h"
#include "playback/AudioValues.h"
#include "settings/TSettingsForm.h"
#include "tests/settings/FakeOptionTargets.h"
#include "tests/settings/OptionSettingsFixture.h"

using namespace OptionCaption;
using ListFlag = OptionTargets::ListFlag;

namespace {

// The fake is a member here while the form belongs to the base class, so the fake is destroyed
// first. The destructor therefore takes it away from the form before either goes.
struct EffectsFixture : OptionSettingsFixture {
  EffectsFixture() { form.SetOptionTargets(&targets); }
  ~EffectsFixture() { form.SetOptionTargets(nullptr); }
  // Sets a check without running any effect.
  void preset(const QString& key, bool on) {
    // Ticks the row in the list itself and bypasses setProperty, which is what runs the effects.
    // Tests use it to build a starting state that leaves no calls behind.
    form.propertyList()->setRowChecked(TSettingsForm::FindProperty(key), on);
  }
  // What the change asked of the main window, as "call; call" (readable when a test fails).
  std::string change(const QString& key, bool on) {
    // Earlier calls are dropped first, so the result holds this change alone and one fixture can
    // serve many changes in a row.
    targets.calls.clear();
    TSettingsForm::setProperty(key, on);
    return targets.calls.join(QStringLiteral("; ")).toStdString();
  }
  FakeOptionTargets targets;
};

std::string joined(const QStringList& calls) { return calls.join(QStringLiteral("; ")).toStdString(); }

QString flag(ListFlag which, bool on) {
  // Must give the same text as FakeOptionTargets::SetListFlag, as the two are compared letter by
  // letter.
  return QStringLiteral("ListFlag %1 %2").arg(int(which)).arg(FakeOptionTargets::onOff(on));
}

class RecordingPointer : public PointerConfinement {
 public:
  explicit RecordingPointer(QStringList& calls) : calls_(calls) {}
  bool Confine(const QRect& r) override {
    // Position comes first, then size: QRect(10, 20, 800, 600) reads "Confine 10,20 800x600".
    calls_ << QStringLiteral("Confine %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return true;
  }
  void Release() override { calls_ << QStringLiteral("Release"); }

 private:
  QStringList& calls_;
};

}  // namespace

TEST(OptionEffects, EachOptionWithASimpleEffectReachesItsTarget) {
  struct Case {
    QString key;
    QStringList whenOn;  // the change to off asks the same with "off"
  };
  // An option may reach several entries or make several calls: volume up and down share entries 11
  // and 12, and the track numbers set a list flag and then clear the library selection. An empty
  // list means that the main window must not be asked for anything.
  const Case cases[] = {
      {kShowIconBar, {"Bar main on"}},
      {kShowExitIconBar, {"Bar exit on"}},
      {kShowSettingsIcon, {"Entries main 0 on"}},
      {kShowPlayNextSongIcon, {"Entries main 1 on"}},
      {kShowPauseIcon, {"Entries main 2 on"}},
      {kShowRandomSelect10SongsIcons, {"Entries main 3 on"}},
      {kShowSearchIcon, {"Entries main 4 on"}},
      {kShowClearPlaylistIcon, {"Entries main 5 on"}},
      {kShowPlaylistManagerIcon, {"Entries main 6 on"}},
      {kShowRadioIcon, {"Entries main 7 on"}},
      {kShowCdRipperIcon, {"Entries main 8 on"}},
      {kShowChangeVisualizationIcon, {"Entries main 9 on"}},
      {kShowChangeVolumeIcon, {"Entries main 10 on"}},
      {kShowVolumeUpDownIcons, {"Entries main 11,12 on"}},
      {kShowHelpIcon, {"Entries exit 0 on"}},
      {kShowMinimizeIcon, {"Entries exit 1 on"}},
      {kShowExitIcon, {"Entries exit 2 on"}},
      {kShowSleepTimerIcon, {"Entries exit 3 on"}},
      {kShowShutdownWindowsIcon, {"Entries exit 4 on"}},
      {kShowForwardRewindSlider, {"Slider on"}},
      {kShowPlayNowButtonInSearchDialog, {"PlayNow on"}},
      {kShowDragZone, {"DragZone on"}},
      {kUseCompactQueueView, {flag(ListFlag::QueueCompactView, true)}},
      {kAlwaysScroll, {flag(ListFlag::QueueAlwaysScroll, true)}},
      {kShowCoversInQueue, {flag(ListFlag::QueueShowsCovers, true)}},
      {kLeftAlignLibrary, {flag(ListFlag::AlignLeft, true)}},
      {kShowSongPopularity, {flag(ListFlag::ShowPlayCount, true)}},
      {kShowSongDetails, {flag(ListFlag::ShowRatings, true)}},
      {kAutoSelectSubItemsInLibrary, {flag(ListFlag::AutoSelectSubItems, true)}},
      {kSingleClickToAddSongToQueue, {flag(ListFlag::SingleClickSelect, true)}},
      {kShowAllSongsWhenSelectingCategory, {flag(ListFlag::ShowAllSongsOnHeaderClick, true)}},
      {kShowClock, {flag(ListFlag::ShowClock, true)}},
      {kUse24HourClock, {flag(ListFlag::Show24HourClock, true)}},
      {kShowAndSortByTrackNumbers, {flag(ListFlag::ShowTrackNumbers, true), "ClearLibrarySelection"}},
      {kEnableCreditMode, {"Credit on Credit:"}},
      // Options only their readers ask: nothing happens at once.
      {kShowRightClickMenu, {}},
      {kRandomBetweenAlbums, {}},
      {kShowCoverImages, {}},
      {kEnableScreensaver, {}},
      {QStringLiteral("Covers"), {}},
  };
  EffectsFixture fixture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toStdString());
    EXPECT_EQ(fixture.change(c.key, true), joined(c.whenOn));
    QStringList whenOff = c.whenOn;
    // The space before "on" matters. "ClearLibrarySelection" ends in the same two letters and must
    // stay as it is, since that call is expected for both states.
    whenOff.replaceInStrings(QStringLiteral(" on"), QStringLiteral(" off"));
    // Credit mode also changes its caption, so "Credit on Credit:" first becomes "Credit off
    // Credit:" and only then "Credit off Queue:". This replacement finds nothing unless the one
    // above has run.
    whenOff.replaceInStrings(QStringLiteral("Credit off Credit:"), QStringLiteral("Credit off Queue:"));
    EXPECT_EQ(fixture.change(c.key, false), joined(whenOff));
  }
}

TEST(OptionEffects, TheLogLineGivesTheNewStateAsMinusOneOrZero) {
  EffectsFixture fixture;
  fixture.change(kShowClock, true);
  fixture.change(kShowClock, false);
  const QString log = Log::memory().toText();
  // The log gives the option by its caption, here "Show clock", and the two changes must leave two
  // different lines.
  EXPECT_TRUE(log.contains(QStringLiteral("Settings: Changing property Show clock, to=-1")));
  EXPECT_TRUE(log.contains(QStringLiteral("Settings: Changing property Show clock, to=0")));
}

TEST(OptionEffects, OptionsThatExcludeEachOtherNeverStayBothOn) {
  struct Case {
    QString switchedOn;
    QString switchedOff;
  };
  // Each pair is listed in both directions, because either option must be able to switch the other
  // off.
  const Case cases[] = {
      {kRandomPlayIfQueueIsEmpty, kChooseFromPlaylistIfQueueIsEmpty},
      {kChooseFromPlaylistIfQueueIsEmpty, kRandomPlayIfQueueIsEmpty},
      {kShowCoverImagesOnSecondaryMonitor, kShowPlayingCoverOnSecondaryMonitor},
      {kShowPlayingCoverOnSecondaryMonitor, kShowCoverImagesOnSecondaryMonitor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switchedOn.toStdString());
    EffectsFixture fixture;
    // The rival is ticked without its effects, so only the change below can have cleared it.
    fixture.preset(c.switchedOff, true);
    fixture.change(c.switchedOn, true);
    EXPECT_TRUE(TSettingsForm::isPropertyOn(c.switchedOn));
    EXPECT_FALSE(TSettingsForm::isPropertyOn(c.switchedOff));
  }
}

TEST(OptionEffects, PlaylistChoiceHoldsTheTickAndGivesUpWithoutSongs) {
  for (const bool songs : {true, false}) {
    SCOPED_TRACE(songs ? "playlist with songs" : "no playlist with songs");
    EffectsFixture fixture;
    fixture.targets.playlistHasSongs = songs;
    fixture.preset(kRandomPlayIfQueueIsEmpty, true);
    // The timer is stopped before the playlist is asked for and started again afterwards, also
    // when no playlist has songs. Leaving out the last call in that case would keep it stopped.
    EXPECT_EQ(fixture.change(kChooseFromPlaylistIfQueueIsEmpty, true),
              "DisableSecondTimer; ChooseRandomPlaylist; EnableSecondTimer");
    // Random play is switched off in both cases and does not come back when the playlist choice
    // gives up. Without songs both options therefore end up off.
    EXPECT_FALSE(TSettingsForm::isPropertyOn(kRandomPlayIfQueueIsEmpty));
    EXPECT_EQ(TSettingsForm::isPropertyOn(kChooseFromPlaylistIfQueueIsEmpty), songs);
  }
}

TEST(OptionEffects, PlayingCoverTakesTheLargestSquareOfWholeCoversOnTheSecondaryMonitor) {
  struct Case {
    QRect monitor;
    const char* placed;
  };
  // The side is the largest multiple of 240 that fits both width and height, centred on the
  // monitor. For 1920x1080 that is 4 * 240 = 960, at x = 1920 + (1920 - 960) / 2 = 2400 and y =
  // (1080 - 960) / 2 = 60. The last monitor lies left of and above the primary one: 768 allows 3 *
  // 240 = 720, so x = -1024 + 152 = -872 and y = -200 + 24 = -176.
  const Case cases[] = {
      {{1920, 0, 1920, 1080}, "PlaceCover 2400,60 960x960"},
      {{1920, 0, 1280, 1024}, "PlaceCover 2080,32 960x960"},
      {{-1024, -200, 1024, 768}, "PlaceCover -872,-176 720x720"},
  };
  for (const Case& c : cases) {
    EffectsFixture fixture;
    fixture.targets.secondaryMonitor = c.monitor;
    EXPECT_EQ(fixture.change(kShowPlayingCoverOnSecondaryMonitor, true), c.placed);
    EXPECT_EQ(fixture.change(kShowPlayingCoverOnSecondaryMonitor, false), "ParkCover");
  }
}

TEST(OptionEffects, SecondMonitorWindowStaysWhileTheOtherOptionWantsIt) {
  struct Case {
    QString key;
    bool on;
    bool otherOn;
    QStringList calls;
  };
  const QString video = kShowFullScreenVideoOnSecondaryMonitor;
  const QString visual = kShowFullScreenVisualisationOnSecondaryMonitor;
  // Only the visualisation touches the monitor's resolution: it is set before the window opens and
  // restored before the window closes. With the video option still on, switching the visualisation
  // off restores the resolution but leaves the window open.
  const Case cases[] = {
      {video, true, false, {"ShowSpectrum 1"}},
      {video, false, false, {"CloseSpectrum"}},
      {video, false, true, {}},
      {visual, true, false, {"SetSecondaryMonitorRes", "ShowSpectrum 1"}},
      {visual, false, false, {"RestoreSecondaryMonitorRes", "CloseSpectrum"}},
      {visual, false, true, {"RestoreSecondaryMonitorRes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toStdString() + (c.on ? " on" : " off") + (c.otherOn ? ", other on" : ""));
    EffectsFixture fixture;
    // This number comes back in "ShowSpectrum 1", which shows that the window opens on the monitor
    // the main window named.
    fixture.targets.nonPrimaryMonitor = 1;
    fixture.preset(c.key == video ? visual : video, c.otherOn);
    // The tested option starts in the opposite state, so the call below is a real change. Neither
    // preset runs an effect.
    fixture.preset(c.key, !c.on);
    EXPECT_EQ(fixture.change(c.key, c.on), joined(c.calls));
  }
}

TEST(OptionEffects, LibraryRebuildAndRestartWaitForTheFirstShowing) {
  struct Case {
    QString key;
    bool started;
    bool windowed;
    QStringList calls;
    QString restart;
    bool dialogStaysOpen;
  };
  // Before the first showing the tick is kept but nothing is rebuilt or restarted, and the dialog
  // stays open. Afterwards a rebuild or a restart also hides the dialog, and the restart command
  // ends in "windowed" only for a windowed player.
  const Case cases[] = {
      {kUseId3TagsIfAvailable, false, false, {}, {}, true},
      {kUseId3TagsIfAvailable, true, false, {"RebuildLibrary"}, {}, false},
      {kSetFirstLetterOnAllWordsToUppercase, true, false, {"RebuildLibrary"}, {}, false},
      {kShowEmbeddedCoverImages, false, true, {}, {}, true},
      {kShowEmbeddedCoverImages, true, true, {"CloseMainWindow"}, "/qv/TheQorvane restart windowed", false},
      {kShowEmbeddedCoverImages, true, false, {"CloseMainWindow"}, "/qv/TheQorvane restart", false},
  };
  const ScopedValue<QString> appDir(APPDIR);
  // The capture reads the setting now, before a case can change it, so the value put back is the
  // one from before the test.
  const ScopedRestore firstLetter([before = FirstLetterToUppercase()] { SetFirstLetterToUppercase(before); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toStdString() + (c.started ? " started" : " starting"));
    APPDIR = QStringLiteral("/qv");
    restartCmd.clear();
    EffectsFixture fixture;
    fixture.targets.started = c.started;
    fixture.targets.windowed = c.windowed;
    // The dialog must be visible first, or the check below could not tell a dialog closed by the
    // option from one never shown.
    fixture.form.show();
    EXPECT_EQ(fixture.change(c.key, true), joined(c.calls));
    EXPECT_TRUE(TSettingsForm::isPropertyOn(c.key));
    EXPECT_EQ(restartCmd.toStdString(), c.restart.toStdString());
    EXPECT_EQ(fixture.form.isVisible(), c.dialogStaysOpen);
    // The command is a global, so it is emptied again and does not reach the next test.
    restartCmd.clear();
  }
}

TEST(OptionEffects, FadeOffDisablesItsControlsAndZeroesFadeAndOverlap) {
  EffectsFixture fixture;
  // The equaliser page's own controls by their names; each must exist.
  QList<QWidget*> controls;
  for (const char* name : {"trackBarFadeTime", "trackBarOverlap", "fadeLabel", "overlapLabel"}) {
    QWidget* control = fixture.form.findChild<QWidget*>(QLatin1String(name));
    // Stops at a missing control, since the loops below use each pointer without a check.
    ASSERT_NE(control, nullptr) << name;
    controls << control;
  }
  // Fade is switched on first, so that switching it off has enabled controls and values other than
  // zero (4000 and 4) to undo.
  fixture.change(kFadeBetweenSongs, true);
  for (QWidget* control : controls) EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_EQ(fixture.form.audioValues()->GetFadeValue(), 4000);
  EXPECT_EQ(fixture.form.audioValues()->GetOverlapValue(), 4);
  fixture.change(kFadeBetweenSongs, false);
  for (QWidget* control : controls) EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_EQ(fixture.form.audioValues()->GetFadeValue(), 0);
  EXPECT_EQ(fixture.form.audioValues()->GetOverlapValue(), 0);
}

TEST(OptionEffects, SplashChoiceIsWrittenAtOnce) {
  EffectsFixture fixture;
  // The opposite value is stored beforehand, so the "0" read back can come only from the change,
  // with the dialog neither closed nor saved.
  TPropertyStorage::WriteString(QStringLiteral("TMainForm"), QStringLiteral("ShowSplash"),
                                QStringLiteral("1"));
  fixture.change(kShowSplashScreenDuringStartup, false);
  EXPECT_EQ(TPropertyStorage::ReadString(QStringLiteral("TMainForm"), QStringLiteral("ShowSplash"), {}),
            QStringLiteral("0"));
}

TEST(OptionEffects, PointerIsConfinedOnlyByAnEnabledTickedRow) {
  struct Case {
    bool on;
    bool enabled;
    QString asked;
    bool dialogStaysOpen;
  };
  // Only a ticked and enabled row confines the pointer, to the main window's bounds, and closes
  // the dialog. A row that is ticked but disabled releases the pointer just as an unticked one
  // does.
  const Case cases[] = {
      {true, true, "Confine 10,20 800x600", false},
      {true, false, "Release", true},
      {false, true, "Release", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.on).arg(c.enabled).toStdString());
    EffectsFixture fixture;
    QStringList asked;
    fixture.form.Effects().SetPointerConfinement(std::make_unique<RecordingPointer>(asked));
    fixture.targets.bounds = QRect(10, 20, 800, 600);
    fixture.preset(kLockMouseCursorInsideTheApplication, !c.on);
    // Sets the enabled state, which the two-argument call made by change() does not mention. The
    // second case relies on the row still being disabled then.
    TSettingsForm::setProperty(kLockMouseCursorInsideTheApplication, !c.on, c.enabled);
    fixture.form.show();
    // The set-up call above can itself confine or release the pointer, so the record starts afresh
    // before the change under test.
    asked.clear();
    fixture.change(kLockMouseCursorInsideTheApplication, c.on);
    EXPECT_EQ(joined(asked), c.asked.toStdString());
    EXPECT_EQ(fixture.form.isVisible(), c.dialogStaysOpen);
  }
}

TEST(OptionEffects, NothingActsBeforeTheDialogIsWired) {
  ScopedSettings settings;
  Translator translator;
  translator.SetLanguages({QStringLiteral("English")}, 0);
  // The form is translated and given its targets, but PostInit has not run. Until it does, a
  // change only moves the tick: no call is made and no log line is written.
  TSettingsForm form;
  translator.TranslateContainer(&form);
  FakeOptionTargets targets;
  form.SetOptionTargets(&targets);
  Log::memory().clear();
  TSettingsForm::setProperty(kShowIconBar, true);
  TSettingsForm::setProperty(kEnableCreditMode, true);
  EXPECT_TRUE(TSettingsForm::isPropertyOn(kEnableCreditMode));
  EXPECT_TRUE(targets.calls.isEmpty());
  EXPECT_FALSE(Log::memory().toText().contains(QStringLiteral("Settings: Changing property")));
  FirstRun = false;
  form.PostInit();
  // The option is already ticked from before PostInit, and setting it to the same state still runs
  // the effect. A caller can thus apply a stored option by setting it again.
  TSettingsForm::setProperty(kEnableCreditMode, true);
  EXPECT_EQ(joined(targets.calls), "Credit on Credit:");
  // The targets were declared after the form and are destroyed before it, so the form must let go
  // of them here.
  form.SetOptionTargets(nullptr);
}
