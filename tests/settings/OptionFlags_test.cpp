/*
 * Checks the options of the settings dialog through TSettingsForm's static calls, which find an
 * option by its caption key and read or set its on and enabled states. The tests let a translator
 * fill the list, which is empty before that, then act through those calls and compare the list
 * model, the in-memory log and the saved files. The log is shared by the whole process, so tests
 * clear it just before the step whose messages they examine. Keys carry leading underscores that
 * the shown text lacks, and states are stored under the key plus "_On".
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QSet>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "core/FileSizeCaps.h"
#include "core/OptionCaptions.h"
#include "core/ProcessValues.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "settings/PropertyListRows.h"
#include "settings/TSettingsForm.h"
#include "tests/support/TestEnvironment.h"

using namespace OptionCaption;

namespace {

// Section of the settings file that holds one "<caption>_On" entry per list row, headers included.
const QString kPropertyList = QStringLiteral("PropertyList");

// A settings store, the settings dialog and a translator on a language file,
// all in a temporary data folder.
struct OptionsFixture {
  // With no arguments the language is English and no language file exists on disk. Any language
  // name other than English selects index 1, Deutsch.
  explicit OptionsFixture(const QByteArray& languageFile = {},
                          const QString& language = QStringLiteral("English")) {
    const QString path = settings.data.file(QStringLiteral("lang.ini"));
    // The file has to be in place before Open(); an empty array leaves the path without a file, so
    // translation starts with no stored captions.
    if (!languageFile.isEmpty()) writeFileBytes(path, languageFile);
    translator.SetLanguages({QStringLiteral("English"), QStringLiteral("Deutsch")},
                            language == QStringLiteral("English") ? 0 : 1);
    translator.Open(path);
  }
  // What the settings dialog shows once the main window has translated it.
  void translate() { translator.TranslateContainer(&form); }
  // Translated, and the effect handler wired as after the main window's first showing.
  void start() {
    // The list must have its rows before PostInit() runs, so translation comes first. FirstRun is
    // a global that PostInit() depends on, and it keeps its value after the fixture is gone.
    translate();
    FirstRun = false;  // a later start: the first one applies the standard set
    form.PostInit();
  }
  // Counts the log lines the effect handler has written since the log was last cleared, so a test
  // must clear the log first to get the runs of a single call.
  int handlerRuns() const {
    return Log::memory().toText().count(QStringLiteral("Settings: Changing property "));
  }

  // Members are built in this order and destroyed in reverse: the temporary store exists before
  // the translator and the form use it, and outlives both.
  ScopedSettings settings;
  Translator translator;
  TSettingsForm form;
};

}  // namespace

// The form exists here but its list has no rows yet. Reads must fall back to false with a logged
// error, and a write must be lost instead of being kept until the rows arrive.
TEST(OptionFlags, BeforeTranslationEveryOptionReadsFalseAndChangesAreDropped) {
  OptionsFixture fixture;
  // A stored "on" for the clock makes the false readings below meaningful: before translation the
  // stored value is not consulted either.
  TPropertyStorage::WriteBool(kPropertyList, kShowClock + QStringLiteral("_On"), true);
  Log::memory().clear();
  for (const QString& key : {kShowIconBar, kShowCoversInQueue, kShowClock}) {
    EXPECT_FALSE(TSettingsForm::isPropertyOn(key));
    EXPECT_FALSE(TSettingsForm::isPropertyEnabled(key));
    EXPECT_EQ(TSettingsForm::FindProperty(key), -1);
    const QString log = Log::memory().toText();
    EXPECT_TRUE(log.contains(
        QStringLiteral("ERROR in isPropertyOn(%1). Property not found! Returning false").arg(key)));
    EXPECT_TRUE(log.contains(
        QStringLiteral("ERROR in isPropertyEnabled(%1). Property not found! Returning false").arg(key)));
  }
  // The lookup itself stays silent until the list is translated.
  EXPECT_FALSE(Log::memory().toText().contains(QStringLiteral("ERROR: Property <")));
  // No row can take this change. The check after translation shows that it was not remembered: the
  // icon bar still reads false.
  TSettingsForm::setProperty(kShowIconBar, true);
  EXPECT_EQ(fixture.handlerRuns(), 0);
  fixture.translate();
  EXPECT_FALSE(TSettingsForm::isPropertyOn(kShowIconBar));
  // This option is on in a new settings file, so a true reading proves the list is filled and that
  // the false above is a real state, not a failed lookup.
  EXPECT_TRUE(TSettingsForm::isPropertyOn(kShowCoversInQueue));
}

// Follows a key to its row, the row to its shown text, and the shown text back to the key. The
// last case differs from the real caption in letter case, so both lookup and comparison have to
// ignore case.
TEST(OptionFlags, AfterTranslationCaptionsAreFoundIgnoringCase) {
  OptionsFixture fixture;
  fixture.translate();
  const TOptionListModel& options = *fixture.form.propertyList();
  // The key has leading underscores, the shown text has none: "____Show Icon Bar" is displayed as
  // "Show Icon Bar".
  struct Case {
    QString key;
    QString shownAs;
  };
  const Case cases[] = {
      {kShowIconBar, QStringLiteral("Show Icon Bar")},
      {kShowShutdownWindowsIcon, QStringLiteral("Show Shutdown Windows icon")},
      {kShowPlayNowButtonInSearchDialog, QStringLiteral("Show Play Now button in search dialog")},
      {QStringLiteral("____show CLOCK"), QStringLiteral("Show clock")},
  };
  for (const Case& c : cases) {
    const int row = TSettingsForm::FindProperty(c.key);
    // FindProperty returns -1 for an unknown key, so the test stops here before such a value is
    // used as a row index.
    ASSERT_GE(row, 0) << c.key.toStdString();
    EXPECT_EQ(options.rowText(row), c.shownAs);
    EXPECT_FALSE(options.isRowHeader(row));
    // propertyKey() returns the caption in its own spelling, which for "____show CLOCK" differs
    // from the key asked for, hence the comparison without case.
    EXPECT_EQ(options.propertyKey(c.shownAs).compare(c.key, Qt::CaseInsensitive), 0);
  }
  // The 84 rows are 72 options and 12 headers, as counted in the last test. A row added to the
  // list changes this number and the one in the language file test.
  EXPECT_EQ(options.rowCount(), 84);
  EXPECT_TRUE(options.isRowHeader(0));
  EXPECT_EQ(options.rowText(0), QStringLiteral("Icon Bar Settings"));

  Log::memory().clear();
  // This option has a key constant but no row. Now that the list is translated, the lookup logs
  // its own error as well as the caller's, unlike the silent lookup before translation.
  EXPECT_FALSE(TSettingsForm::isPropertyOn(kEnableTouchScreenFriendlyScrollbars));
  const QString log = Log::memory().toText();
  EXPECT_TRUE(log.contains(
      QStringLiteral("ERROR: Property <____Enable touch-screen friendly scrollbars> not found!")));
  EXPECT_TRUE(
      log.contains(QStringLiteral("ERROR in isPropertyOn(____Enable touch-screen friendly scrollbars). "
                                  "Property not found! Returning false")));
}

// Without a German language file each caption is missing, so translation has to write it to the
// file between "<<" and ">>" for someone to fill in later.
TEST(OptionFlags, TranslationWritesEveryRowCaptionToTheSettingsSection) {
  OptionsFixture fixture({}, QStringLiteral("Deutsch"));
  fixture.translate();
  // The language file is saved on a thread of its own: read once the save landed.
  ASSERT_TRUE(fixture.translator.WaitUntilSaved(QDeadlineTimer(30000)));
  IniDocument file;
  file.load(fixture.translator.Path(), FileSizeCaps::kLanguage);
  // The dialog's other captions share the section with the 84 rows.
  const QStringList keys = file.keys(QStringLiteral("SettingsForm"));
  // Looks for each row's caption individually because the section also holds captions of other
  // controls, which makes the number of keys no useful check.
  for (const QString& row : PropertyListRows()) EXPECT_TRUE(keys.contains(row)) << row.toStdString();
  EXPECT_EQ(PropertyListRows().size(), 84);
  EXPECT_EQ(file.readString(QStringLiteral("SettingsForm"), kShowIconBar, {}),
            QStringLiteral("<<____Show Icon Bar>>"));
  // Row 1 is the first option below the header in row 0. The underscores are removed even inside
  // the markers: "<<____Show Icon Bar>>" is shown as "<<Show Icon Bar>>".
  EXPECT_EQ(fixture.form.propertyList()->rowText(1), QStringLiteral("<<Show Icon Bar>>"));
}

// Pins the defaults and their layout in the file. The one option that is on comes first, followed
// by the rows from the top of the list, with the header saved as 0 like an unchecked option.
TEST(OptionFlags, NewSettingsFileStartsWithCoversInQueueOnly) {
  OptionsFixture fixture;
  fixture.translate();
  EXPECT_TRUE(TSettingsForm::isPropertyOn(kShowCoversInQueue));
  EXPECT_FALSE(TSettingsForm::isPropertyOn(kShowIconBar));
  // SaveSettings() is not called here, so these entries must already be in the store once the list
  // is translated. Closing the store before reading gives the final bytes.
  const QByteArray file = fixture.settings.closeAndRead();
  EXPECT_TRUE(
      file.contains("[PropertyList]\r\n____Show covers in queue_On=1\r\nIcon Bar Settings_On=0\r\n____Show "
                    "Icon Bar_On=0\r\n"));
  EXPECT_TRUE(file.contains("________Show Shutdown Windows icon_On=0\r\n"));
  // The scrollbar option has no row, so no entry may be written for it.
  EXPECT_FALSE(file.contains("touch-screen"));
}

// Builds the parts by hand instead of using OptionsFixture, since the states must be in the store
// before the form is created.
TEST(OptionFlags, StoredStatesAreLoadedAndSavedAsOneOrZero) {
  ScopedSettings settings;
  // Both stored values are the opposite of the defaults: the icon bar is off and covers in queue
  // is on in a new file. Reading them back therefore proves that they were loaded.
  TPropertyStorage::WriteString(kPropertyList, kShowIconBar + QStringLiteral("_On"), QStringLiteral("1"));
  TPropertyStorage::WriteString(kPropertyList, kShowCoversInQueue + QStringLiteral("_On"),
                                QStringLiteral("0"));
  Translator translator;
  translator.SetLanguages({QStringLiteral("English")}, 0);
  TSettingsForm form;
  translator.TranslateContainer(&form);
  EXPECT_TRUE(TSettingsForm::isPropertyOn(kShowIconBar));
  EXPECT_FALSE(TSettingsForm::isPropertyOn(kShowCoversInQueue));

  TSettingsForm::setProperty(kShowIconBar, false);
  TSettingsForm::setProperty(kShowClock, true);
  // Writes the changed states to the store; it has to come before closeAndRead(), which ends the
  // use of the store.
  form.SaveSettings();
  const QByteArray file = settings.closeAndRead();
  EXPECT_TRUE(file.contains("____Show Icon Bar_On=0\r\n"));
  EXPECT_TRUE(file.contains("____Show clock_On=1\r\n"));
  // This option was not touched after loading, so its stored 0 must survive the save and not
  // return to the default 1.
  EXPECT_TRUE(file.contains("____Show covers in queue_On=0\r\n"));
}

// The two forms of setProperty() differ. With key and state only, the effect handler runs even if
// nothing changes; with the enabled argument it runs only when the on state changes. Setting an
// option that is already on gives 1 run in the first form and 0 in the second.
TEST(OptionFlags, SetPropertyRunsTheEffectHandlerAsDesigned) {
  struct Case {
    // withEnabled picks the form of the call, initiallyOn is the state before it, and on is the
    // state asked for, which must hold afterwards in each case.
    const char* name;
    bool initiallyOn;
    bool withEnabled;
    bool on;
    int expectedHandlerRuns;
  };
  const Case cases[] = {
      {"plain form, state unchanged", true, false, true, 1},
      {"plain form, state changed", false, false, true, 1},
      {"with enabled, state unchanged", true, true, true, 0},
      {"with enabled, state changed", false, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture per case gives a list without a selected row, which the selection check below
    // relies on.
    OptionsFixture fixture;
    fixture.start();
    const int row = TSettingsForm::FindProperty(kShowClock);
    // Sets the starting state directly in the model. The log is cleared afterwards so that only
    // the call under test is counted.
    fixture.form.propertyList()->setRowChecked(row, c.initiallyOn);
    Log::memory().clear();
    if (c.withEnabled) {
      TSettingsForm::setProperty(kShowClock, c.on, false);
      // The enabled state must be applied even in the case where the on state stays the same and
      // the handler is skipped.
      EXPECT_FALSE(TSettingsForm::isPropertyEnabled(kShowClock));
    } else {
      TSettingsForm::setProperty(kShowClock, c.on);
      EXPECT_TRUE(TSettingsForm::isPropertyEnabled(kShowClock));
    }
    EXPECT_EQ(TSettingsForm::isPropertyOn(kShowClock), c.on);
    EXPECT_EQ(fixture.handlerRuns(), c.expectedHandlerRuns);
    // Running the handler leaves the option's row selected; without a run the selection stays at
    // -1.
    EXPECT_EQ(fixture.form.propertyList()->selectedRow(), c.expectedHandlerRuns ? row : -1);
    if (c.expectedHandlerRuns) {
      // The log names the option by its shown text, without underscores, and writes "on" as -1.
      EXPECT_TRUE(
          Log::memory().toText().contains(QStringLiteral("Settings: Changing property Show clock, to=-1")));
    }
  }
}

// A key without a row leads to a logged error and no effect, also in the form that carries an
// enabled state.
TEST(OptionFlags, UnknownOptionIsNeverChanged) {
  OptionsFixture fixture;
  fixture.translate();
  Log::memory().clear();
  TSettingsForm::setProperty(kEnableTouchScreenFriendlyScrollbars, true, false);
  const QString log = Log::memory().toText();
  EXPECT_TRUE(log.contains(QStringLiteral(
      "ERROR in setProperty(____Enable touch-screen friendly scrollbars). Property not found!")));
  EXPECT_EQ(fixture.handlerRuns(), 0);
}

// Two options share the German text "Uhr". Lookup must go by the original caption, because a
// search by shown text would find the same row for both and switching one would switch the other.
TEST(OptionFlags, OptionsTranslatedAlikeStayTwoOptions) {
  OptionsFixture fixture("[SettingsForm]\r\n____Show clock=____Uhr\r\n____Use 24 hour clock=____Uhr\r\n",
                         QStringLiteral("Deutsch"));
  fixture.translate();
  const int clockRow = TSettingsForm::FindProperty(kShowClock);
  const int formatRow = TSettingsForm::FindProperty(kUse24HourClock);
  ASSERT_GE(clockRow, 0);
  ASSERT_GE(formatRow, 0);
  EXPECT_NE(clockRow, formatRow);
  EXPECT_EQ(fixture.form.propertyList()->rowText(formatRow), QStringLiteral("Uhr"));

  // Only the second of the two rows may change, which a lookup that stops at the first "Uhr" would
  // get wrong.
  TSettingsForm::setProperty(kUse24HourClock, true);
  EXPECT_TRUE(TSettingsForm::isPropertyOn(kUse24HourClock));
  EXPECT_FALSE(TSettingsForm::isPropertyOn(kShowClock));
  // A second translation keeps every row on its own caption.
  fixture.translate();
  // Translating again starts from rows already showing "Uhr", so it must work from each row's own
  // caption and not from its current text.
  EXPECT_EQ(TSettingsForm::FindProperty(kUse24HourClock), formatRow);
  fixture.form.SaveSettings();
  const QByteArray file = fixture.settings.closeAndRead();
  // States are saved under the original captions too; with the translated text as key both options
  // would share a single entry.
  EXPECT_TRUE(file.contains("____Show clock_On=0\r\n"));
  EXPECT_TRUE(file.contains("____Use 24 hour clock_On=1\r\n"));
}

// Reads from three threads must be possible while this thread changes the same option's on and
// enabled states.
TEST(OptionFlags, WorkerThreadsReadWhileTheGuiThreadChanges) {
  OptionsFixture fixture;
  fixture.translate();
  // The readers hold references to these locals, so they must be joined before the function
  // returns. Both are atomic because several threads use them at once.
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!stop) {
        TSettingsForm::isPropertyOn(kShowCoverImages);
        TSettingsForm::isPropertyEnabled(kShowCoverImages);
        ++reads;
      }
    });
  }
  // The two states change at different rates: on for even i, disabled for each i divisible by 3.
  // The last step, i = 499, is odd and leaves the option off, which is what the final check
  // expects.
  for (int i = 0; i < 500; ++i) TSettingsForm::setProperty(kShowCoverImages, i % 2 == 0, i % 3 != 0);
  while (reads < 100) std::this_thread::yield();
  // Set only after 100 reads in total, so the test cannot end before the readers have done any
  // work.
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_FALSE(TSettingsForm::isPropertyOn(kShowCoverImages));
}

// A change made on a worker must have its effect on the thread that owns the form, as widgets may
// only be used there.
TEST(OptionFlags, ChangeFromAWorkerThreadRunsTheEffectOnTheGuiThread) {
  OptionsFixture fixture;
  fixture.translate();
  QThread* handlerThread = nullptr;
  // A direct connection runs the lambda on whichever thread emits the signal, so it records the
  // emitting thread. An automatic connection would be queued to the form's thread and report that
  // thread in either case.
  QObject::connect(
      fixture.form.propertyList(), &TOptionListModel::clickCheck, &fixture.form,
      [&] { handlerThread = QThread::currentThread(); }, Qt::DirectConnection);
  std::unique_ptr<QThread> worker(QThread::create([] { TSettingsForm::setProperty(kShowClock, true); }));
  QEventLoop loop;
  // Connected before start(), or a quick worker could finish unnoticed and exec() would never
  // return. The loop lives on this thread, so the quit is queued behind work the worker has
  // already posted here.
  QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  // The event loop must run while the worker does, because calls handed over to this thread are
  // delivered only by it.
  loop.exec();
  // The finished signal comes slightly before the thread has really ended, and a QThread must not
  // be destroyed while it is running.
  worker->wait();
  EXPECT_EQ(handlerThread, fixture.form.thread());
  EXPECT_TRUE(TSettingsForm::isPropertyOn(kShowClock));
}

TEST(OptionFlags, ClickInTheListRunsTheEffectHandlerAndHeadersHaveNoCheckBox) {
  OptionsFixture fixture;
  fixture.start();
  TOptionListModel& options = *fixture.form.propertyList();
  // Row 0 is a header. It is not user-checkable and returns no check state, so a view draws no box
  // for it.
  const QModelIndex header = options.index(0);
  EXPECT_FALSE(options.flags(header).testFlag(Qt::ItemIsUserCheckable));
  EXPECT_FALSE(options.data(header, Qt::CheckStateRole).isValid());

  const int row = TSettingsForm::FindProperty(kFadeBetweenSongs);
  Log::memory().clear();
  // Views store a click on a check box through setData() with the check state role, so this takes
  // the same path as the user's click and must also select the row and run the effect.
  EXPECT_TRUE(options.setData(options.index(row), Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(TSettingsForm::isPropertyOn(kFadeBetweenSongs));
  EXPECT_EQ(options.selectedRow(), row);
  EXPECT_TRUE(Log::memory().toText().contains(
      QStringLiteral("Settings: Changing property Fade between songs, to=-1")));

  // The option is already on, so only the enabled state changes, and it must show up in the item
  // flags that a view uses to grey out the row.
  TSettingsForm::setProperty(kFadeBetweenSongs, true, false);
  EXPECT_FALSE(options.flags(options.index(row)).testFlag(Qt::ItemIsEnabled));
}

// Guards against two constants ending on one row, or a constant that matches no row after a
// caption has been edited.
TEST(OptionFlags, EveryOptionButTheScrollbarOneHasItsOwnRow) {
  OptionsFixture fixture;
  fixture.translate();
  const QString options[] = {kShowIconBar,
                             kShowSettingsIcon,
                             kShowPlayNextSongIcon,
                             kShowPauseIcon,
                             kShowRandomSelect10SongsIcons,
                             kShowSearchIcon,
                             kShowClearPlaylistIcon,
                             kShowPlaylistManagerIcon,
                             kShowRadioIcon,
                             kShowCdRipperIcon,
                             kShowChangeVisualizationIcon,
                             kShowChangeVolumeIcon,
                             kShowVolumeUpDownIcons,
                             kShowExitIconBar,
                             kShowHelpIcon,
                             kShowMinimizeIcon,
                             kShowExitIcon,
                             kShowSleepTimerIcon,
                             kShowShutdownWindowsIcon,
                             kShowRightClickMenu,
                             kEnableDeselectAllMenu,
                             kRandomPlayIfQueueIsEmpty,
                             kRandomBetweenMostPlayed,
                             kChooseFromPlaylistIfQueueIsEmpty,
                             kRandomBetweenAlbums,
                             kRandomBetweenVideosOnly,
                             kOnlySelectFromChosenCategory,
                             kShowCoverImages,
                             kShowNoCoverAvailableCover,
                             kHideMainCoverWhenNotTouched,
                             kShowEmbeddedCoverImages,
                             kShowCoversInQueue,
                             kEnableVisualisations,
                             kZoomVisualisationWhenNotTouched,
                             kShowFullScreenVideoOnSecondaryMonitor,
                             kShowFullScreenVisualisationOnSecondaryMonitor,
                             kShowKaraokeWindowOnSecondaryMonitor,
                             kShowCoverImagesOnSecondaryMonitor,
                             kShowPlayingCoverOnSecondaryMonitor,
                             kLockMouseCursorInsideTheApplication,
                             kShowSongPopularity,
                             kShowSongDetails,
                             kShowAndSortByTrackNumbers,
                             kAutoSelectSubItemsInLibrary,
                             kSingleClickToAddSongToQueue,
                             kShowAllSongsWhenSelectingCategory,
                             kSetFirstLetterOnAllWordsToUppercase,
                             kLeftAlignLibrary,
                             kShowQueueInformationWhenSelectingSongs,
                             kAllowDuplicatesInQueue,
                             kUseCompactQueueView,
                             kAlwaysScroll,
                             kEnableCreditMode,
                             kOpenPlaylistManagerOnDoubleClick,
                             kPasswordProtectSettings,
                             kPasswordProtectShortcuts,
                             kPasswordProtectExit,
                             kPasswordProtectChangeVolumeDialog,
                             kShowSplashScreenDuringStartup,
                             kUseId3TagsIfAvailable,
                             kCheckForProgramUpdatesDuringStartup,
                             kFadeBetweenSongs,
                             kCloseFindSongDialogWhenSelectingSong,
                             kShowClock,
                             kUse24HourClock,
                             kShowDragZone,
                             kShowVideoControls,
                             kStartVideosInFullScreen,
                             kShowForwardRewindSlider,
                             kShowPlayNowButtonInSearchDialog,
                             kEnableScreensaver,
                             kUseCustomLibraryGraphics};
  const TOptionListModel& list = *fixture.form.propertyList();
  // A set drops duplicates, so two keys that find the same row would make its size smaller than
  // 72.
  QSet<int> rows;
  for (const QString& key : options) {
    const int row = TSettingsForm::FindProperty(key);
    ASSERT_GE(row, 0) << key.toStdString();
    EXPECT_FALSE(list.isRowHeader(row)) << key.toStdString();
    // rowCaption() gives the caption with its underscores, in contrast to rowText(), so it can be
    // compared with the key directly.
    EXPECT_EQ(list.rowCaption(row).compare(key, Qt::CaseInsensitive), 0);
    rows.insert(row);
  }
  EXPECT_EQ(rows.size(), 72) << "one row per option";
  int headers = 0;
  for (int row = 0; row < list.rowCount(); ++row) headers += list.isRowHeader(row) ? 1 : 0;
  // Together with the 72 options this accounts for all 84 rows, so no row is left without either a
  // header or a constant.
  EXPECT_EQ(headers, 12);
}
