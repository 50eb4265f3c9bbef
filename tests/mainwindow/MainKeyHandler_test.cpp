// The main window's key handler: which command a key runs from which list,
// with the default and with odd [ShortCuts] texts, the media keys, the log
// dump, the busy library, the zoom, the credit keys and the radio tree's filters.

#include "mainwindow/input/MainKeyHandler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <memory>
#include <string>

#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "mainwindow/ShortcutTexts.h"
#include "mainwindow/input/IdleState.h"
#include "mainwindow/input/KeyCommands.h"
#include "platform/keys/KeyText.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

// Presses keys on a real handler whose window is a Recorder and compares the calls it noted with
// the expected ones. The handler, the recorder and the tests share one IdleState and one
// ShortcutTexts, so a test can change either between two presses without building a new handler.
class MainKeyHandlerKeys : public ::testing::Test {
 protected:
  using Command = KeyCommands::Command;
  using Source = KeyCommands::Source;

  struct NamedCommand {
    const char* name;
    Command command;
  };
  // Every [ShortCuts] name that runs a command, and the command.
  static constexpr NamedCommand kRunNames[] = {
      {"PlayNext", Command::PlayNext},
      {"ModifyQueue", Command::ModifyQueue},
      {"ClearPlaylist", Command::ClearPlaylist},
      {"ResetPlaylist", Command::ResetPlaylist},
      {"FindSong", Command::FindSong},
      {"Pause", Command::Pause},
      {"Settings", Command::Settings},
      {"Exit", Command::Exit},
      {"RadioQuivBoxToggle", Command::RadioToggle},
      {"PlayPreviousSong", Command::PlayPreviousSong},
      {"IncrementSongPosition", Command::IncrementSongPosition},
      {"DecrementSongPosition", Command::DecrementSongPosition},
      {"PlayNow", Command::PlayNow},
      {"Help", Command::Help},
      {"Help1", Command::Help},
      {"VolumeUp", Command::VolumeUp},
      {"VolumeDown", Command::VolumeDown},
      {"MonitorOff", Command::MonitorOff},
      {"ShutdownWindows", Command::Shutdown},
      {"SleepTimer", Command::SleepTimer},
  };

  // Builds the line a Run call leaves in the record, used both by the Recorder and by the expected
  // lists, so the two can't drift apart. The names in sources are picked by the number of the
  // Source, so they must stand in the order of its enumerators.
  static QString run(Command command, Source source) {
    static const char* const sources[] = {"Window", "Browser", "SongList", "RadioTree"};
    QString name;
    for (const NamedCommand& named : kRunNames) {
      // The first name wins: Command::Help stands under Help and Help1, and both keys are recorded
      // as "Run Help from Browser" when pressed there.
      if (named.command == command && name.isEmpty()) name = QString::fromLatin1(named.name);
    }
    return QStringLiteral("Run %1 from %2").arg(name, QLatin1String(sources[int(source)]));
  }

  // Records what the handler had the window do; answers its questions as set.
  struct Recorder : KeyCommands {
    explicit Recorder(IdleState& counters) : idle(counters) {}
    // The same IdleState the handler reads, so that UndoZoom below can clear the zoomed flag where
    // the handler sees it.
    IdleState& idle;
    QStringList calls;
    bool busy = false;
    bool zoomOption = false;
    bool undoZoomWorks = true;
    bool creditPasses = true;
    bool allowed = true;
    bool visible = true;
    bool songs = false;
    int creditKey = 0;
    Qt::KeyboardModifiers creditModifiers;

    // The plain state questions leave no trace in calls, so an expected list holds only actions
    // and the two questions that are recorded, CreditKey and ShortcutAllowed.
    bool LibraryBusy() const override { return busy; }
    bool ZoomOptionOn() const override { return zoomOption; }
    bool UndoZoom() override {
      calls << "UndoZoom";
      // A failed undo leaves the flag set and answers false; the handler then runs no command for
      // that key.
      if (undoZoomWorks) idle.zoomed = false;
      return undoZoomWorks;
    }
    // Keeps the key and modifiers as they arrived, which shows that the handler asks before it
    // sets the key to 0. The answer decides whether the key goes on to the shortcuts.
    bool CreditKeyPassesOn(int key, Qt::KeyboardModifiers modifiers) override {
      calls << "CreditKey";
      creditKey = key;
      creditModifiers = modifiers;
      return creditPasses;
    }
    bool ShortcutAllowed() override {
      calls << "ShortcutAllowed";
      return allowed;
    }
    void SelectSong() override { calls << "SelectSong"; }
    void ConnectRadioStation() override { calls << "ConnectRadioStation"; }
    void NextSubLibrary() override { calls << "NextSubLibrary"; }
    void PrevSubLibrary() override { calls << "PrevSubLibrary"; }
    void FocusBack() override { calls << "FocusBack"; }
    bool WindowVisible() const override { return visible; }
    void FocusBrowser() override { calls << "FocusBrowser"; }
    bool SongListHasSongs() const override { return songs; }
    void FocusSongList() override { calls << "FocusSongList"; }
    void SelectAll() override { calls << "SelectAll"; }
    void DeSelectAll() override { calls << "DeSelectAll"; }
    void Run(Command command, Source source) override { calls << run(command, source); }
  };

  // One key, where it was pressed, and what it should do.
  struct KeyCase {
    const char* name;
    Source sender;
    int key;
    Qt::KeyboardModifiers modifiers;
    QStringList calls;
    // True when the handler sets the key to 0. This is separate from calls: Ctrl+Right on the song
    // list acts and still leaves the key, while volume up is used up without a call.
    bool usedUp;
  };

  // The global closing flag is saved in the initialiser list, before the body clears it. The
  // settings are read last, in the body, because useSettings needs the data folder, the store and
  // the texts already built.
  MainKeyHandlerKeys() : closingBefore_(ApplicationClosing) {
    ApplicationClosing = false;
    Log::setDebugSwitches(false, false);
    Log::memory().clear();
    useSettings("");
  }
  ~MainKeyHandlerKeys() override {
    // A test may have switched debugging on or set the closing flag; both are global and would
    // otherwise reach the tests that follow.
    Log::setDebugSwitches(false, false);
    ApplicationClosing = closingBefore_;
  }

  // A settings file whose [ShortCuts] section holds these lines; the texts are
  // read from it as the window reads them, defaults for the missing ones.
  void useSettings(const QByteArray& lines, const QByteArray& head = "") {
    // The old storage goes before its file is removed and rewritten, so no storage built on the
    // former contents outlives them.
    store.reset();
    const QString path = data.file(QStringLiteral("TheQorvane.ini"));
    QFile::remove(path);
    // With no lines there is no file at all and head is ignored, which leaves every text at its
    // default. Otherwise head comes first, because a byte order mark counts only at the very start
    // of a file.
    if (!lines.isEmpty()) writeFileBytes(path, head + "[FirstTimeEver]\r\n[ShortCuts]\r\n" + lines);
    store = std::make_unique<TPropertyStorage>(path);
    // Read takes no storage as an argument, so the new one has to be in place before this call.
    texts.Read();
  }

  // Presses key in sender; the key as the handler left it.
  int press(Source sender, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The handler takes the key by reference and changes this function's own copy; returning it
    // lets a caller compare it with the key that went in.
    handler.MyKeyDown(sender, key, modifiers);
    return key;
  }

  // Presses each case's key on a fresh record and checks what it did.
  void check(const KeyCase& c) {
    SCOPED_TRACE(c.name);
    recorder.calls.clear();
    // Starts from a value other than 0, so that the reset checked below can be seen. A key pressed
    // while the library is busy leaves the ticks alone, so such a press can't go through check.
    idle.screensaverTicks = 9;
    EXPECT_EQ(press(c.sender, c.key, c.modifiers), c.usedUp ? 0 : c.key);
    EXPECT_EQ(said(recorder.calls), said(c.calls));
    EXPECT_EQ(idle.screensaverTicks, 0) << "any key the handler sees is input";
  }

  // The calls as one readable line, for the failure messages.
  static std::string said(const QStringList& calls) {
    return calls.join(QStringLiteral(" | ")).toStdString();
  }

  // The dumps in the data folder.
  static QStringList logDumps() {
    // DATADIR is looked up at each call, so this follows a test that puts another data folder in
    // place.
    return QDir(DATADIR).entryList({QStringLiteral("Log_*.sil")}, QDir::Files);
  }

  // The order of these members matters: the recorder is built on idle, and the handler on
  // recorder, idle and texts. They go in reverse, so the handler is gone before what it uses, and
  // the store before the data folder.
  ScopedDataDir data;
  std::unique_ptr<TPropertyStorage> store;
  ShortcutTexts texts;
  IdleState idle;
  Recorder recorder{idle};
  MainKeyHandler handler{recorder, idle, texts};

 private:
  bool closingBefore_;
};

// Each row gives the sender as well as the key, since the same key differs by list: Return selects
// a song on the song list, connects a station on the radio tree and is left alone in the window.
TEST_F(MainKeyHandlerKeys, TheDefaultTextsRunTheirCommandsFromTheirLists) {
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const KeyCase cases[] = {
      {"Ctrl+N", Source::Window, Qt::Key_N, ctrl, {run(Command::PlayNext, Source::Window)}, true},
      {"F1", Source::SongList, Qt::Key_F1, none, {run(Command::Help, Source::SongList)}, true},
      {"Ctrl+H", Source::Browser, Qt::Key_H, ctrl, {run(Command::Help, Source::Browser)}, true},
      {"Return on the song list", Source::SongList, Qt::Key_Return, none, {"SelectSong"}, true},
      {"keypad Enter on the song list",
       Source::SongList,
       Qt::Key_Enter,
       Qt::KeypadModifier,
       {"SelectSong"},
       true},
      {"Enter on the radio tree", Source::RadioTree, Qt::Key_Return, none, {"ConnectRadioStation"}, true},
      {"Enter in the window", Source::Window, Qt::Key_Return, none, {}, false},
      {"Right from the browser, no songs", Source::Browser, Qt::Key_Right, none, {}, true},
      {"Right from the song list", Source::SongList, Qt::Key_Right, none, {}, false},
      {"Left from the song list", Source::SongList, Qt::Key_Left, none, {"FocusBrowser"}, true},
      {"Left from the browser", Source::Browser, Qt::Key_Left, none, {}, false},
      {"Ctrl+Right from the song list",
       Source::SongList,
       Qt::Key_Right,
       ctrl,
       {"NextSubLibrary", "FocusBack"},
       false},
      {"Ctrl+Left in the window", Source::Window, Qt::Key_Left, ctrl, {"PrevSubLibrary", "FocusBack"}, false},
      {"Ctrl+Right from the browser, which switched itself", Source::Browser, Qt::Key_Right, ctrl, {}, false},
      {"next track", Source::Window, Qt::Key_MediaNext, none, {"NextSubLibrary", "FocusBack"}, false},
      {"next track from the browser, which leaves it",
       Source::Browser,
       Qt::Key_MediaNext,
       none,
       {"NextSubLibrary", "FocusBack"},
       false},
      {"previous track",
       Source::SongList,
       Qt::Key_MediaPrevious,
       none,
       {"PrevSubLibrary", "FocusBack"},
       false},
      {"browser back", Source::Window, Qt::Key_Back, none, {run(Command::Exit, Source::Window)}, true},
      {"media stop",
       Source::Browser,
       Qt::Key_MediaStop,
       none,
       {run(Command::PlayNext, Source::Browser)},
       true},
      {"volume up", Source::Window, Qt::Key_VolumeUp, none, {}, true},
      {"volume mute", Source::SongList, Qt::Key_VolumeMute, none, {}, true},
      {"browser forward", Source::Window, Qt::Key_Forward, none, {}, true},
      {"play/pause", Source::Window, Qt::Key_MediaTogglePlayPause, none, {}, false},
      {"Shift+Ctrl+N is not Ctrl+N", Source::Window, Qt::Key_N, Qt::ShiftModifier | ctrl, {}, false},
      {"Ctrl+Alt+S",
       Source::Window,
       Qt::Key_S,
       ctrl | Qt::AltModifier,
       {run(Command::Shutdown, Source::Window)},
       true},
      {"Shift+Ctrl+Alt+S",
       Source::Window,
       Qt::Key_S,
       Qt::ShiftModifier | ctrl | Qt::AltModifier,
       {run(Command::SleepTimer, Source::Window)},
       true},
      {"Alt+A", Source::Browser, Qt::Key_A, Qt::AltModifier, {"ShortcutAllowed", "SelectAll"}, true},
      {"Alt+D", Source::SongList, Qt::Key_D, Qt::AltModifier, {"ShortcutAllowed", "DeSelectAll"}, true},
      {"a lone Shift", Source::Window, Qt::Key_Shift, Qt::ShiftModifier, {}, false},
  };
  for (const KeyCase& c : cases) check(c);

  // These settings stay in the recorder, so the last two checks run with songs present and the
  // window hidden. There the arrow keys are still used up, but no focus moves.
  recorder.songs = true;
  check({"Right from the browser with songs", Source::Browser, Qt::Key_Right, none, {"FocusSongList"}, true});
  recorder.visible = false;
  check({"Right from the browser, hidden window", Source::Browser, Qt::Key_Right, none, {}, true});
  check({"Left from the song list, hidden window", Source::SongList, Qt::Key_Left, none, {}, true});
}

TEST_F(MainKeyHandlerKeys, EveryCommandRunsOnItsOwnDefaultText) {
  // Takes the key from the text itself instead of a second table: the text for PlayNext, Ctrl+N,
  // gives Key_N with ControlModifier, and pressing that must run PlayNext. A changed default is
  // followed, but two commands with the same default would fail here, as only the earlier one
  // runs.
  for (const NamedCommand& named : kRunNames) {
    const QKeySequence sequence = KeyText::KeySequenceOf(texts.Text(QLatin1String(named.name)));
    // Stops before sequence[0] is read if the text gives no key or a chord of several.
    ASSERT_EQ(sequence.count(), 1) << named.name;
    const QKeyCombination combination = sequence[0];
    check({named.name,
           Source::SongList,
           int(combination.key()),
           combination.keyboardModifiers(),
           {run(named.command, Source::SongList)},
           true});
  }
}

// Shortcuts are matched as text and the first matching row takes the key. With Exit=Ctrl+P, both
// Pause and Exit carry that text and Pause runs. Alt+Ctrl+X names the same keys as Ctrl+Alt+X but
// is another text, so that press runs nothing.
TEST_F(MainKeyHandlerKeys, OfTwoEqualTextsOnlyTheEarlierRowActs) {
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  // The file must hold exactly the text the program gives this key, so it is asked for here and
  // not typed in. By default play/pause runs nothing; it pauses only once Pause is set to this
  // text.
  const QByteArray playPause = KeyText::ShortCutText(Qt::Key_MediaTogglePlayPause, Qt::NoModifier).toUtf8();
  const struct {
    QByteArray lines;
    KeyCase key;
  } cases[] = {
      {"Exit=Ctrl+P\r\n",
       {"Exit on Pause's text",
        Source::Window,
        Qt::Key_P,
        ctrl,
        {run(Command::Pause, Source::Window)},
        true}},
      {"Exit=Ctrl+P\r\n", {"Exit's old text", Source::Window, Qt::Key_X, ctrl, {}, false}},
      {"Exit=Alt+Ctrl+X\r\n",
       {"modifiers out of order", Source::Window, Qt::Key_X, ctrl | Qt::AltModifier, {}, false}},
      {"Select=Ctrl+N\r\n",
       {"Select before PlayNext", Source::SongList, Qt::Key_N, ctrl, {"SelectSong"}, true}},
      {"Select=Ctrl+N\r\n",
       {"Select only in its lists",
        Source::Window,
        Qt::Key_N,
        ctrl,
        {run(Command::PlayNext, Source::Window)},
        true}},
      {"Pause=" + playPause + "\r\n",
       {"play/pause keeps its own text",
        Source::Window,
        Qt::Key_MediaTogglePlayPause,
        Qt::NoModifier,
        {run(Command::Pause, Source::Window)},
        true}},
  };
  for (const auto& c : cases) {
    // Writes a new file for each case, so a line such as Exit=Ctrl+P doesn't carry over into the
    // next.
    useSettings(c.lines);
    check(c.key);
  }
}

TEST_F(MainKeyHandlerKeys, BrokenTextsFireNothingAndTheOtherKeysStillWork) {
  // Four kinds of broken text: an empty one, one of over ten thousand characters, a doubled
  // modifier, and bytes that are not valid UTF-8. Since the lines are present, the defaults don't
  // step in: Ctrl+X no longer exits and Ctrl+N no longer plays the next song.
  const QByteArray lines = "Exit=\r\nPause=Ctrl+" + QByteArray(10000, 'P') +
                           "\r\nPlayNext=Ctrl+Ctrl+P\r\nSettings=Ctrl+\xC3\x28\xFF\xFE\r\n";
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  // With and without the mark that says the file is UTF-8.
  for (const QByteArray& head : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
    SCOPED_TRACE(head.isEmpty() ? "no byte order mark" : "byte order mark");
    useSettings(lines, head);
    const KeyCase cases[] = {
        {"Ctrl+X", Source::Window, Qt::Key_X, ctrl, {}, false},
        {"Ctrl+P", Source::Window, Qt::Key_P, ctrl, {}, false},
        {"Ctrl+N", Source::Window, Qt::Key_N, ctrl, {}, false},
        {"Ctrl+S", Source::Window, Qt::Key_S, ctrl, {}, false},
        {"a lone Shift", Source::Window, Qt::Key_Shift, Qt::ShiftModifier, {}, false},
        {"an unknown key", Source::Window, Qt::Key_unknown, none, {}, false},
        {"browser back on an empty Exit", Source::Window, Qt::Key_Back, none, {}, false},
        // A media key stands for a command's text, whatever that text is.
        {"media stop",
         Source::Window,
         Qt::Key_MediaStop,
         none,
         {run(Command::PlayNext, Source::Window)},
         true},
        {"Ctrl+Q", Source::Window, Qt::Key_Q, ctrl, {run(Command::ModifyQueue, Source::Window)}, true},
        {"F1", Source::Browser, Qt::Key_F1, none, {run(Command::Help, Source::Browser)}, true},
        {"Return", Source::SongList, Qt::Key_Return, none, {"SelectSong"}, true},
    };
    for (const KeyCase& c : cases) check(c);
  }
}

// A busy library sets the key to 0 before anything else looks at it, even a plain A that no
// shortcut uses. The zoom option, the enlarged panel and debug mode are switched on so that
// UndoZoom or CreditKey would show up in the calls if the busy check came later.
TEST_F(MainKeyHandlerKeys, ABusyLibrarySwallowsEveryKeyUnseen) {
  recorder.busy = true;
  recorder.zoomOption = true;
  idle.zoomed = true;
  Log::setDebugSwitches(true, false);
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {{Qt::Key_N, Qt::ControlModifier},     {Qt::Key_Return, Qt::NoModifier},
              {Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_MediaNext, Qt::NoModifier},
              {Qt::Key_VolumeUp, Qt::NoModifier},   {Qt::Key_A, Qt::NoModifier}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.key);
    idle.screensaverTicks = 9;
    idle.zoomTicks = 9;
    EXPECT_EQ(press(Source::SongList, k.key, k.modifiers), 0);
    EXPECT_TRUE(recorder.calls.isEmpty());
    // The press doesn't count as input either: both idle counters keep the 9 they were given.
    EXPECT_EQ(idle.screensaverTicks, 9);
    EXPECT_EQ(idle.zoomTicks, 9);
  }
}

// Key 0 is what a used-up key looks like, so the returned 0 proves nothing here. The proof is in
// the untouched state: no calls, the ticks still 9 and the panel still enlarged, though the zoom
// option is on.
TEST_F(MainKeyHandlerKeys, NoKeyDoesNothingAtAll) {
  for (bool busy : {false, true}) {
    recorder.busy = busy;
    recorder.zoomOption = true;
    idle.zoomed = true;
    idle.screensaverTicks = 9;
    EXPECT_EQ(press(Source::Window, 0, Qt::ControlModifier), 0);
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_EQ(idle.screensaverTicks, 9);
    EXPECT_TRUE(idle.zoomed);
  }
}

TEST_F(MainKeyHandlerKeys, TheLogDumpKeyWritesTheLogIntoTheDataFolderEvenWhileTheLibraryIsBusy) {
  const QRegularExpression dumpName(QStringLiteral("^Log_(\\d{8}_\\d{6})\\.sil$"));
  for (bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "busy" : "idle");
    // A new folder for each round, so that exactly one dump is found in the second round too.
    ScopedDataDir folder;
    recorder.busy = busy;
    Log::message(QStringLiteral("a line before the dump"));
    QDateTime before = QDateTime::currentDateTime();
    // The file name holds whole seconds only. A dump made at 12:00:05.700 is stamped 12:00:05,
    // which would lie before an uncut start time of 12:00:05.600, so the milliseconds are taken
    // off.
    before = before.addMSecs(-before.time().msec());
    EXPECT_EQ(press(Source::Browser, Qt::Key_L, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier),
              0);
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(recorder.calls.isEmpty());
    const QStringList dumps = logDumps();
    ASSERT_EQ(dumps.size(), 1);
    const QRegularExpressionMatch match = dumpName.match(dumps.first());
    ASSERT_TRUE(match.hasMatch()) << dumps.first().toStdString();
    const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("ddMMyyyy_hhmmss"));
    EXPECT_TRUE(stamp >= before && stamp <= after) << dumps.first().toStdString();
    const QString path = folder.file(dumps.first());
    const QString text = QString::fromUtf8(readFileBytes(path));
    EXPECT_TRUE(text.contains(QStringLiteral("a line before the dump")));
    // The dump contains the line about its own creation, so that line has to be logged before the
    // log is saved.
    EXPECT_TRUE(text.contains(QStringLiteral("Creating log file <") + path + QStringLiteral(">")));
    EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Log dispatched")));
  }
}

TEST_F(MainKeyHandlerKeys, ALogThatCannotBeWrittenIsToldInAnErrorBox) {
  // A plain file where the data folder should be.
  const QString notAFolder = data.file(QStringLiteral("not-a-folder"));
  // A path that names a plain file can't hold other files, so saving the dump below it fails.
  writeFileBytes(notAFolder, "x");
  ScopedValue<QString> dataDir(DATADIR);
  DATADIR = notAFolder;
  QStringList boxes;
  QTimer answerer;
  // The error box is modal, so press does not return until the box is answered. This timer fires
  // in the box's own event loop; it must run before the key is pressed, and it notes title, text
  // and icon before it answers.
  QObject::connect(&answerer, &QTimer::timeout, [&boxes] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
      EXPECT_EQ(box->icon(), QMessageBox::Critical);
      AnswerOpenDialogs();
    }
  });
  answerer.start(10);
  // The key is used up even though the dump failed.
  EXPECT_EQ(press(Source::Window, Qt::Key_L, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 0);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(
      boxes.first().startsWith(QStringLiteral("Error: Unable to dispatch log. Message=Unable to save")))
      << boxes.first().toStdString();
  EXPECT_TRUE(recorder.calls.isEmpty());
}

// The panel goes back before the shortcut is looked up. Enlarged, Ctrl+N gives UndoZoom and then
// PlayNext; when the undo fails, the key stops there and is left as it was. While the application
// closes, the panel is not touched and the command runs at once.
TEST_F(MainKeyHandlerKeys, AKeyPutsTheEnlargedPanelBackFirst) {
  const struct {
    const char* name;
    bool option;
    bool zoomed;
    bool closing;
    bool undoWorks;
    QStringList calls;
    int zoomTicks;
  } cases[] = {
      {"option off", false, true, false, true, {run(Command::PlayNext, Source::Window)}, 7},
      {"not enlarged", true, false, false, true, {run(Command::PlayNext, Source::Window)}, 0},
      {"enlarged", true, true, false, true, {"UndoZoom", run(Command::PlayNext, Source::Window)}, 0},
      {"no rectangle to go back to", true, true, false, false, {"UndoZoom"}, 0},
      {"closing", true, true, true, true, {run(Command::PlayNext, Source::Window)}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.calls.clear();
    recorder.zoomOption = c.option;
    recorder.undoZoomWorks = c.undoWorks;
    // Set again for each case, because a successful UndoZoom clears it.
    idle.zoomed = c.zoomed;
    // With the option on, a key sets these ticks to 0 whether or not there was a panel to put
    // back; with the option off they stay at 7. The screensaver ticks go to 0 in every case.
    idle.zoomTicks = 7;
    idle.screensaverTicks = 7;
    ApplicationClosing = c.closing;
    // UndoZoom as the last expected call means that no command followed, so the key must come back
    // unchanged; otherwise it must be 0. Each calls list needs at least one entry for last().
    const bool ran = c.calls.last() != QLatin1String("UndoZoom");
    EXPECT_EQ(press(Source::Window, Qt::Key_N, Qt::ControlModifier), ran ? 0 : int(Qt::Key_N));
    EXPECT_EQ(said(recorder.calls), said(c.calls));
    EXPECT_EQ(idle.zoomTicks, c.zoomTicks);
    EXPECT_EQ(idle.screensaverTicks, 0);
  }
}

// With debugging on, the credit keys are asked before the shortcut runs and can keep the key to
// themselves. The key comes back as 0 in all three cases, so only the calls tell a used credit key
// from a command.
TEST_F(MainKeyHandlerKeys, InDebugModeTheCreditKeysSeeEveryKeyFirst) {
  const struct {
    const char* name;
    bool debug;
    bool passes;
    QStringList calls;
  } cases[] = {
      {"debug off", false, false, {run(Command::PlayNext, Source::SongList)}},
      {"passed on", true, true, {"CreditKey", run(Command::PlayNext, Source::SongList)}},
      {"used", true, false, {"CreditKey"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::setDebugSwitches(c.debug, false);
    recorder.calls.clear();
    recorder.creditPasses = c.passes;
    // Cleared so that a key recorded in an earlier round can't pass for this one.
    recorder.creditKey = 0;
    EXPECT_EQ(press(Source::SongList, Qt::Key_N, Qt::ControlModifier), 0);
    EXPECT_EQ(said(recorder.calls), said(c.calls));
    if (c.debug) {
      EXPECT_EQ(recorder.creditKey, int(Qt::Key_N));
      EXPECT_EQ(recorder.creditModifiers, Qt::ControlModifier);
    }
  }
}

// With the permission refused, neither SelectAll nor DeSelectAll follows the question, and the key
// is left for others; when it is granted, the same keys are used up.
TEST_F(MainKeyHandlerKeys, ARefusedShortcutPasswordLeavesTheKey) {
  recorder.allowed = false;
  check({"Alt+A", Source::Browser, Qt::Key_A, Qt::AltModifier, {"ShortcutAllowed"}, false});
  check({"Alt+D", Source::Browser, Qt::Key_D, Qt::AltModifier, {"ShortcutAllowed"}, false});
}

// Both filters only set the key to 0 and call nothing in the window. The press filter gets no
// modifiers, so it can't recognise Ctrl+Enter and lets that Return through; the release filter
// gets them and drops it. An empty Select matches nothing, not even a lone Shift.
TEST_F(MainKeyHandlerKeys, TheRadioTreeNeverSeesTheSelectKey) {
  const struct {
    const char* name;
    QByteArray lines;
    bool release;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool usedUp;
  } cases[] = {
      {"press Return", "", false, Qt::Key_Return, Qt::NoModifier, true},
      {"press keypad Enter", "", false, Qt::Key_Enter, Qt::KeypadModifier, true},
      {"press A", "", false, Qt::Key_A, Qt::NoModifier, false},
      {"release Return", "", true, Qt::Key_Return, Qt::NoModifier, true},
      {"release Ctrl+Return", "", true, Qt::Key_Return, Qt::ControlModifier, false},
      {"press with Ctrl+Enter set", "Select=Ctrl+Enter\r\n", false, Qt::Key_Return, Qt::ControlModifier,
       false},
      {"release with Ctrl+Enter set", "Select=Ctrl+Enter\r\n", true, Qt::Key_Return, Qt::ControlModifier,
       true},
      {"release Shift, Select empty", "Select=\r\n", true, Qt::Key_Shift, Qt::ShiftModifier, false},
      {"press Return, Select empty", "Select=\r\n", false, Qt::Key_Return, Qt::NoModifier, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useSettings(c.lines);
    int key = c.key;
    if (c.release)
      handler.RadioTreeKeyUp(key, c.modifiers);
    else
      handler.RadioTreeKeyPress(key);
    EXPECT_EQ(key, c.usedUp ? 0 : c.key);
    EXPECT_TRUE(recorder.calls.isEmpty());
  }
}
