// The real main window with a generated skin and icon archive, every piece and
// icon a flat colour of its own: the list pieces, the display options, the icon
// bars and the skin buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>

#include "controls/TQuivButton.h"
#include "controls/TQuivIconBarControl.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "mainwindow/TMainForm.h"
#include "settings/TSettingsForm.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ListPieceTable.h"

namespace {

// These tests write a small skin and icon archive to disk, build the real main window on them, and
// check which picture, caption, option state or handler ends up where. This array is the shared
// key: an icon's place in it gives its archive name, its colour through iconColour, and its row in
// the caption and handler tables. The command bar's entries come first and the exit bar's follow,
// so a position on the exit bar is the array index less kCommandEntries. The archives, language
// file and stored values a test needs are written before its window is built, and options changed
// later take effect once a setup method or LoadSkin has run.
const char* const kIconNames[] = {"Settings",      "Next",     "Pause",      "Random",    "Search",
                                  "ClearPlaylist", "Playlist", "Radio",      "CD-Ripper", "Visualization",
                                  "Volume",        "VolumeUp", "VolumeDown", "Help",      "Minimize",
                                  "Exit",          "Sleep",    "Shutdown"};
// The two counts split kIconNames: 13 + 5 = 18, the length of the array and the bound of the loop
// in writeIcons. Index 12 is the last command entry, and index 13, "Help", is entry 0 of the exit
// bar.
constexpr int kCommandEntries = 13;
constexpr int kExitEntries = 5;

// Each index gives a different colour, so one pixel is enough to tell which icon was loaded. Index
// 7 gives (137, 117, 111). Green reaches 249 at index 19 and would pass 255 at index 20, so a
// longer icon list needs smaller steps.
QColor iconColour(int index) { return QColor(200 - 9 * index, 40 + 11 * index, 90 + 3 * index); }
const QColor kHelpButton = iconColour(13);

class MainFormListSkinTest : public MainWindowFixture {
 protected:
  // Icons.zip with every icon but those left out; the skin with every list piece and the layout text.
  void writeIcons(const QStringList& leftOut = {}) {
    // Entries of leftOut are full member paths such as "Icons/64x64/Radio.png", not the bare names
    // of kIconNames. The two search pictures are added whatever leftOut says. The helper has to
    // return void because ASSERT_TRUE leaves it with a plain return.
    std::vector<SkinMember> icons;
    for (int i = 0; i < 18; ++i) {
      const QString name = QStringLiteral("Icons/64x64/%1.png").arg(QLatin1String(kIconNames[i]));
      // PNG keeps the colour exactly, which the pixel comparisons rely on; a lossy format could
      // shift it by a step or two.
      if (!leftOut.contains(name))
        icons.push_back({name, solidPicture(iconColour(i), "PNG", QSize(64, 64)), {}});
    }
    icons.push_back({QStringLiteral("Icons/32x32/LibrarySearch.png"), solidPicture(Qt::white), {}});
    icons.push_back({QStringLiteral("Icons/32x32/LibrarySearchOver.png"), solidPicture(Qt::gray), {}});
    ASSERT_TRUE(writeZip(folders.app(QStringLiteral("Icons.zip")), icons));
  }
  // The layout text is appended to the end of the generated positions.ini. A member in extra can
  // take the place of a list piece, but its name must then be in leftOut as well, or the archive
  // would hold two members of that name.
  void writeSkin(const QByteArray& layout = {}, const char* name = "The Qorvane.zip",
                 const QStringList& leftOut = {}, const std::vector<SkinMember>& extra = {}) {
    std::vector<SkinMember> skin = listpieces::members(leftOut);
    skin.insert(skin.end(), extra.begin(), extra.end());
    skin.push_back({QStringLiteral("positions.ini"), positionsIni(5000) + layout, {}});
    skin.push_back({QStringLiteral("BackGround.png"), solidPicture(Qt::black), {}});
    ASSERT_TRUE(writeZip(folders.app(QStringLiteral("skins/") + QLatin1String(name)), skin));
  }
  // Writes the language file with a single [Other] section and stores the language choice that
  // goes with it. The test calls it before building its window, so the captions are already
  // translated when the bars are filled.
  void writeLanguage(const QByteArray& other) {
    writeText(DATADIR + QStringLiteral("/languages/deutsch.ini"), "[Other]\r\n" + other);
    TPropertyStorage::WriteString(QStringLiteral("SettingsForm"), QStringLiteral("Language"),
                                  QStringLiteral("Deutsch"));
  }
  static void setOption(const QString& option, bool on) { OptionFlags::setProperty(option, on, true); }
  static QString log() { return Log::memory().toText(); }
};

TEST_F(MainFormListSkinTest, TheWindowsAndTheSettingsDialogsListsGetTheirPieces) {
  const QString header = QStringLiteral("LibraryGraphics/Header.png");
  const QString preview = QStringLiteral("LibraryGraphics/Preview.png");
  // The fields leftOut and extra shape the archive, while missing says what the lists should then
  // lack. The broken header is in all three: the good one is left out, the bytes go in under its
  // name, and no picture may come of it.
  struct Case {
    const char* name;
    QStringList leftOut;
    std::vector<SkinMember> extra;
    QStringList missing;  // null on every list that takes it
  };
  // The second case covers two ways to lose a piece. The preview is simply absent, while the
  // header is present and starts with a PNG signature but cannot be decoded. Only the header is
  // expected to leave an error in the log.
  const Case cases[] = {
      {"every piece", {}, {}, {}},
      {"no preview, a header of random bytes",
       {header, preview},
       {{header, QByteArray("\x89PNG\r\n\x1a\n\x13\x07garbage-not-a-picture", 31), {}}},
       {header, preview}},
  };
  writeIcons();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases write the archive under the same name, so the skin the window loads changes
    // without touching any setting.
    writeSkin({}, "The Qorvane.zip", c.leftOut, c.extra);
    Log::memory().clear();
    {
      // The window and the settings dialog are built anew for each case, after the archive is
      // written. The inner block destroys the window before DeleteFactory runs, so the next round
      // starts with a new window and a new factory.
      TMainForm form;
      TSettingsForm* settings = GetFactory()->GetSettingsForm();
      {
        SCOPED_TRACE("main window");
        listpieces::expectHandedOut(*form.libraryControl(), *form.songControl(), *form.queue(), c.missing);
      }
      {
        SCOPED_TRACE("settings dialog");
        listpieces::expectHandedOut(*settings->PreviewLibrary(), *settings->PreviewSongs(),
                                    *settings->PreviewQueue(), c.missing);
      }
    }
    // The log was cleared just before the window was built, so an error found here belongs to this
    // case and not to the one before.
    const QString text = log();
    // A broken piece is logged and the load goes on to the end.
    EXPECT_EQ(text.contains(QStringLiteral(" ERROR : Unable to load image < ") + header), !c.extra.empty());
    EXPECT_TRUE(text.contains(QStringLiteral("LoadAndSetupLibraryGraphics Done")));
    DeleteFactory();
  }
}

// Each of the seven options is set against the other six, first as the only one on and then as the
// only one off. That makes 14 rounds of seven checks, so two options wired to each other's control
// would show up even though both work.
TEST_F(MainFormListSkinTest, EachDisplayOptionReachesOnlyItsTarget) {
  struct Target {
    const QString& option;
    std::function<bool(TMainForm&)> state;
  };
  // The window is never shown in this test, so the slider is asked isHidden, which reads its own
  // flag. isVisible would be false for a child of an unshown window whatever the option says.
  const Target targets[] = {
      {OptionCaption::kShowForwardRewindSlider,
       [](TMainForm& f) { return !f.findChild<QSlider*>(QStringLiteral("songPositionSlider"))->isHidden(); }},
      {OptionCaption::kUseCompactQueueView, [](TMainForm& f) { return f.queue()->CompactView(); }},
      {OptionCaption::kAlwaysScroll, [](TMainForm& f) { return f.queue()->AlwaysScroll; }},
      {OptionCaption::kLeftAlignLibrary, [](TMainForm& f) { return f.libraryControl()->AlignLeft(); }},
      {OptionCaption::kAutoSelectSubItemsInLibrary,
       [](TMainForm& f) { return f.libraryControl()->AutoSelectSubItems(); }},
      {OptionCaption::kSingleClickToAddSongToQueue,
       [](TMainForm& f) { return f.songControl()->SingleClickSelect; }},
      {OptionCaption::kShowAllSongsWhenSelectingCategory,
       [](TMainForm& f) { return f.libraryControl()->ShowAllSongsOnHeaderClick(); }},
  };
  writeIcons();
  writeSkin();
  TMainForm form;
  for (bool on : {true, false}) {
    for (const Target& chosen : targets) {
      SCOPED_TRACE(chosen.option.toStdString() + (on ? " on" : " off"));
      // The chosen option one way, every other the other way.
      for (const Target& t : targets) setOption(t.option, &t == &chosen ? on : !on);
      // Setting the options is not enough here: this call is what the test relies on to carry them
      // to the controls. One window serves all the rounds, so it must also undo what the round
      // before had set.
      form.SetupVisibleComponents();
      for (const Target& t : targets)
        EXPECT_EQ(t.state(form), &t == &chosen ? on : !on) << t.option.toStdString();
    }
  }
}

// The key ends in the language's name, and with no language chosen by the test that is English.
// After the first setup the 27 default characters must stand both in the settings store and on the
// bar.
TEST_F(MainFormListSkinTest, TheLetterBarReadsTheSelectedLanguagesCharacters) {
  writeIcons();
  writeSkin();
  TMainForm form;
  form.SetupVisibleComponents();
  const QString defaults = QStringLiteral("#ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(
      settings.store().ReadString(QStringLiteral("AZ Bar"), QStringLiteral("Characters_English"), QString()),
      defaults);
  EXPECT_EQ(form.libraryControl()->LetterBar().Letters(), defaults);
  TPropertyStorage::WriteString(QStringLiteral("AZ Bar"), QStringLiteral("Characters_English"),
                                QStringLiteral("ABC"));
  // A second setup must read the store again: the bar goes from 27 characters to the three just
  // written, on the same window.
  form.SetupVisibleComponents();
  EXPECT_EQ(form.libraryControl()->LetterBar().Letters(), QStringLiteral("ABC"));
}

TEST_F(MainFormListSkinTest, TheRadioPanelComesBackWithItsStation) {
  struct Case {
    const char* visible;
    const char* playing;
    bool panel;
    bool played;  // the first "Jazz FM" selected and connected, the second timer running
    bool hint;
  };
  // The rows differ in one thing at a time. "True" with a capital does not open the panel, "Swing
  // 24" opens it but names no station in the tree, and the last row has no station at all, which
  // brings up the hint instead.
  const Case cases[] = {
      {"True", "Jazz FM", false, false, false},
      {"true", "Jazz FM", true, true, false},
      {"true", "Swing 24", true, false, false},
      {"true", "", true, false, true},
  };
  writeIcons();
  writeSkin();
  TMainForm form;
  auto* tree = form.findChild<QTreeWidget*>(QStringLiteral("radioTreeView"));
  // Two stations of the same name: the first in node order is the one played.
  auto* rock = new QTreeWidgetItem(tree, {QStringLiteral("Rock")});
  // This node stands under "Rock", which was added to the tree before "Jazz", so a walk in node
  // order meets it first. The pointer is kept because the name alone could not tell the two
  // stations apart.
  auto* first = new QTreeWidgetItem(rock, {QStringLiteral("Jazz FM")});
  auto* jazz = new QTreeWidgetItem(tree, {QStringLiteral("Jazz")});
  new QTreeWidgetItem(jazz, {QStringLiteral("Jazz FM")});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.visible) + " " + c.playing);
    TPropertyStorage::WriteString(QStringLiteral("TMainForm"), QStringLiteral("radioPanel_Visible"),
                                  QString::fromLatin1(c.visible));
    TPropertyStorage::WriteString(QStringLiteral("TMainForm"), QStringLiteral("PlayingRadio"),
                                  QString::fromLatin1(c.playing));
    // All cases share one window, so everything the checks read is reset first. Otherwise the
    // station selected in the second case would still be current, and its timer still running, in
    // the third.
    tree->setCurrentItem(nullptr);
    form.secondTimer()->stop();
    form.lastHint = {};
    form.infoText.clear();
    Log::memory().clear();
    form.SetupVisibleComponents();
    EXPECT_EQ(!form.findChild<QWidget*>(QStringLiteral("radioPanel"))->isHidden(), c.panel);
    EXPECT_EQ(tree->currentItem() == first, c.played);
    // The count must be exactly 1 although two nodes bear the name, so the search has to stop at
    // the first match.
    EXPECT_EQ(log().count(QStringLiteral("PlayRadioNode: Jazz FM")), c.played ? 1 : 0);
    EXPECT_EQ(form.secondTimer()->isActive(), c.played);
    if (c.hint) {
      EXPECT_EQ(form.lastHint.title, QStringLiteral("No radio station chosen!"));
      EXPECT_EQ(form.lastHint.text, QStringLiteral("Please choose a radio station"));
      EXPECT_EQ(form.lastHint.image, QStringLiteral("0"));
      EXPECT_EQ(form.lastHint.ms, 1000000000);
      EXPECT_TRUE(form.infoText.startsWith(QStringLiteral("No radio station chosen!")));
    } else if (c.played) {
      // The station connects: the radio screen says so until the connection answers.
      EXPECT_EQ(form.lastHint.title, QStringLiteral("Connecting to radio station..."));
      EXPECT_EQ(form.infoText, QStringLiteral("Connecting to radio station..."));
    } else {
      // The hint was reset to its defaults before the setup, so a zero here means that no hint was
      // shown at all.
      EXPECT_EQ(form.lastHint.ms, 0);
      EXPECT_TRUE(form.infoText.isEmpty());
    }
  }
}

TEST_F(MainFormListSkinTest, BothBarsHoldTheirEntriesInOrderAMissingIconStaysANullEntry) {
  const char* const commandCaptions[kCommandEntries] = {
      "Settings",   "Lied weiter",          "Pause/Resume",     "Random select 10 songs",
      "Find Songs", "Clear Playlist",       "Playlist Manager", "Internet Radio On/Off",
      "CD-Ripper",  "Change Visualization", "Volume Control",   "Volume Up",
      "Volume Down"};
  const char* const exitCaptions[kExitEntries] = {"Help", "Minimize Application", "Exit Application",
                                                  "Sleep timer", "Shutdown Windows"};
  // Radio is index 7, in the middle of the command bar. If its missing picture dropped the entry,
  // the six after it would move up one place, and a click would run the wrong handler.
  writeIcons({QStringLiteral("Icons/64x64/Radio.png")});
  writeSkin();
  writeLanguage("Skip song=Lied weiter\r\n");
  TMainForm form;
  const std::vector<QuivIcon>& commands = form.commandBar()->GetQuivIconList();
  const std::vector<QuivIcon>& exits = form.exitBar()->GetQuivIconList();
  // The sizes are asserted, not just expected, because the loop indexes both lists up to these
  // counts.
  ASSERT_EQ(int(commands.size()), kCommandEntries);
  ASSERT_EQ(int(exits.size()), kExitEntries);
  for (int i = 0; i < kCommandEntries + kExitEntries; ++i) {
    SCOPED_TRACE(kIconNames[i]);
    // Index 12 is still commands[12], "Volume Down"; index 13 becomes exits[0], "Help".
    const QuivIcon& icon = i < kCommandEntries ? commands[i] : exits[i - kCommandEntries];
    // Texts the language file lacks come back flagged; the caption is inside.
    const char* caption = i < kCommandEntries ? commandCaptions[i] : exitCaptions[i - kCommandEntries];
    EXPECT_TRUE(icon.Caption.contains(QString::fromUtf8(caption))) << icon.Caption.toStdString();
    if (QLatin1String(kIconNames[i]) == QLatin1String("Radio")) {
      EXPECT_TRUE(icon.Image.isNull());
    } else {
      ASSERT_FALSE(icon.Image.isNull());
      EXPECT_EQ(icon.Image.pixelColor(0, 0), iconColour(i));
    }
  }
  // The one text the language file does supply must come back exactly, with no flag around it, so
  // equality is tested here where the loop only looks for the caption inside.
  EXPECT_EQ(commands[1].Caption, QStringLiteral("Lied weiter"));
  EXPECT_EQ(form.libraryControl()->PictureSearch().pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(form.libraryControl()->PictureSearchOver().pixelColor(0, 0), QColor(Qt::gray));
}

TEST_F(MainFormListSkinTest, ClickingAnEntryRunsItsRowsHandler) {
  // Same order as kIconNames: row 7 is the radio, and row 13 is the first entry of the exit bar.
  const char* const handlers[kCommandEntries + kExitEntries] = {
      "settingsButtonClick",   "nextButtonClick",
      "pauseButtonClick",      "RandomSelect10ActionExecute",
      "menuSearchButtonClick", "clearButtonClick",
      "PlaylistButton1Click",  "radioButtonClick",
      "ripCDButtonClick",      "VisualizationButton1Click",
      "volumeButton1Click",    "volUpBtnClick",
      "volDownBtnClick",       "helpButtonClick",
      "MinimizeClick",         "exitButtonClick",
      "sleepBtnClick",         "shutdownBtnClick"};
  writeIcons();
  writeSkin();
  TMainForm form;
  // Some commands tell the operator something in a box (the ripper without music roots).
  QTimer answerer;
  // A handler that opens a modal box does not return until the box closes, so the loop below would
  // stop there. The timer keeps firing inside the box's own event loop and answers it within about
  // 20 ms.
  QObject::connect(&answerer, &QTimer::timeout, [] {
    if (QApplication::activeModalWidget()) AnswerOpenDialogs();
  });
  answerer.start(20);
  for (int i = 0; i < kCommandEntries + kExitEntries; ++i) {
    SCOPED_TRACE(handlers[i]);
    TQuivIconBarControl* bar = i < kCommandEntries ? form.commandBar() : form.exitBar();
    Log::memory().clear();
    ASSERT_NE(bar->Clicks(), nullptr);
    // The click goes straight to the bar's click receiver, so no mouse position or laid-out bar is
    // needed. The index counts within the bar: row 17 is entry 4 of the exit bar.
    bar->Clicks()->IconClicked(bar, i < kCommandEntries ? i : i - kCommandEntries);
    // The log is cleared before each click, so exactly one matching line means that one handler
    // ran, and ran once.
    const QStringList ran = log().split(QLatin1Char('\n')).filter(QStringLiteral("Icon bar: "));
    ASSERT_EQ(ran.size(), 1);
    EXPECT_TRUE(ran[0].endsWith(QStringLiteral("Icon bar: ") + QLatin1String(handlers[i])))
        << ran[0].toStdString();
  }
}

TEST_F(MainFormListSkinTest, EntriesFollowTheirOptionsAndTheBarStays) {
  writeIcons();
  writeSkin();
  TMainForm form;
  // Without music roots the player is ready at once, and the bars show by their options.
  setOption(OptionCaption::kShowIconBar, true);
  setOption(OptionCaption::kShowExitIconBar, false);
  form.ShowMainWindow();
  ASSERT_TRUE(form.Started());
  EXPECT_TRUE(form.commandBar()->isVisible());
  EXPECT_FALSE(form.exitBar()->isVisible());
  // One option for each command entry, in bar order. The volume option stands twice because
  // entries 11 and 12 share it.
  const QString commandOptions[kCommandEntries] = {
      OptionCaption::kShowSettingsIcon,        OptionCaption::kShowPlayNextSongIcon,
      OptionCaption::kShowPauseIcon,           OptionCaption::kShowRandomSelect10SongsIcons,
      OptionCaption::kShowSearchIcon,          OptionCaption::kShowClearPlaylistIcon,
      OptionCaption::kShowPlaylistManagerIcon, OptionCaption::kShowRadioIcon,
      OptionCaption::kShowCdRipperIcon,        OptionCaption::kShowChangeVisualizationIcon,
      OptionCaption::kShowChangeVolumeIcon,    OptionCaption::kShowVolumeUpDownIcons,
      OptionCaption::kShowVolumeUpDownIcons};
  // Fetches the list again on every call, since LoadSkin and SetupIconBars may fill it anew, and
  // copies the flags so that a whole bar can be compared at once.
  auto visible = [&] {
    std::vector<bool> shown;
    for (const QuivIcon& icon : form.commandBar()->GetQuivIconList()) shown.push_back(icon.Visible);
    return shown;
  };
  setOption(OptionCaption::kShowIconBar, true);
  for (const QString& option : commandOptions) setOption(option, false);
  // Loading the skin again while the window is up must apply the entry options too. All 13 entries
  // go, yet the bar stays visible, because its own option is still on.
  form.LoadSkin(QStringLiteral("The Qorvane.zip"));
  EXPECT_EQ(visible(), std::vector<bool>(kCommandEntries, false));
  EXPECT_TRUE(form.commandBar()->isVisible());

  // One option shows both volume steps and nothing else.
  for (bool on : {true, false}) {
    // The other entries were switched off above and must stay off, so comparing the whole vector
    // also catches an entry that follows the wrong option.
    setOption(OptionCaption::kShowVolumeUpDownIcons, on);
    form.SetupIconBars();
    std::vector<bool> expected(kCommandEntries, false);
    expected[11] = expected[12] = on;
    EXPECT_EQ(visible(), expected) << on;
  }
  // The exit bar's entries follow theirs.
  setOption(OptionCaption::kShowExitIcon, true);
  setOption(OptionCaption::kShowHelpIcon, false);
  form.SetupIconBars();
  // Entry 2 of the exit bar is "Exit" and entry 0 is "Help", indexes 15 and 13 in kIconNames.
  EXPECT_TRUE(form.exitBar()->GetQuivIconList()[2].Visible);
  EXPECT_FALSE(form.exitBar()->GetQuivIconList()[0].Visible);
  form.CleanUp();
}

}  // namespace
