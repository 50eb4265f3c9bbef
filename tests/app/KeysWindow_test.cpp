// Keys through the real window, its lists and its station tree: each press
// reaches the one key handler once, from wherever the focus is, and runs the
// window's command once.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/LibraryScanMode.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "tests/app/ShippedSkinWindowFixture.h"

// In a shipped skin, which shows the lists.
class KeysWindowTest : public ShippedSkinWindowFixture {
 protected:
  // Runs before each test body, so the skin is chosen before the body builds its TMainForm. The
  // base fixture goes first here and last in TearDown, which keeps its set-up in force around the
  // steps of this class.
  void SetUp() override {
    ShippedSkinWindowFixture::SetUp();
    chooseSkin(QStringLiteral("The Qorvane.zip"));
  }
  void TearDown() override {
    // The scan mode is a global that outlives the form. Reset here, it cannot carry over into the
    // next test of the same process, where keys would be swallowed.
    LibraryScanMode = 0;
    ShippedSkinWindowFixture::TearDown();
  }

  // Two roots of one album each, so the browser has two sub-libraries besides "All".
  void writeTwoRoots() {
    QByteArray library;
    for (const char* root : {"A", "B"}) {
      const QString folder = music.filePath(QString::fromLatin1(root));
      QDir().mkpath(folder);
      for (const char* title : {"Alive", "Bright"}) {
        const QString path =
            folder + QStringLiteral("/") + QString::fromLatin1(title) + QStringLiteral(".mp3");
        writeFileBytes(path, fixtures::makeMp3(5));
        // One library line per song, its fields parted by "}|{". Root A with "Alive" gives
        // Alive}|{Zefra}|{Gold A}|{<music>/A/Alive.mp3}|{Dance}|{2004}|{1}|{0}|{5}|{-1 and a CRLF.
        // The 5 agrees with the five seconds of makeMp3(5), and the root's name in the album keeps
        // the two albums apart.
        library +=
            (QString::fromLatin1(title) + QStringLiteral("}|{Zefra}|{Gold ") + QString::fromLatin1(root) +
             QStringLiteral("}|{") + path + QStringLiteral("}|{Dance}|{2004}|{1}|{0}|{5}|{-1\r\n"))
                .toUtf8();
      }
    }
    writeMusicRoots({{QStringLiteral("A"), music.filePath("A")}, {QStringLiteral("B"), music.filePath("B")}});
    writeFileBytes(settings.data.file("Library.db"), library);
  }

  // The window shown, ready and active, the focus in control.
  static void ready(TMainForm& form) {
    form.ShowMainWindow();
    startUp(form);
    form.activateWindow();
    // ASSERT needs a void function and leaves only this helper: after a failure here the test body
    // still runs on, marked as failed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  static void press(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A command may have opened a window of its own (help, search).
    focus->window()->activateWindow();
    // Qt gives a widget the keyboard focus only while its window is active, so the wait must come
    // before setFocus and the focus check below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(focus->window()));
    focus->setFocus();
    ASSERT_TRUE(focus->hasFocus()) << qPrintable(focus->objectName());
    QTest::keyClick(focus, key, modifiers);
  }
  // How often the command was entered since the log was cleared.
  static int runs(const QString& method) {
    // Matches the word Enter, one or more spaces, the method's name and at once the line's end, so
    // a longer name that merely begins with the same letters is not counted.
    static const QString pattern = QStringLiteral(" Enter +%1\\n");
    return int(Log::memory().toText().count(QRegularExpression(pattern.arg(method))));
  }
};

TEST_F(KeysWindowTest, EachCommandKeyRunsItsCommandOnceFromEveryPlaceTheFocusCanBe) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* command;
  };
  // F1 and Ctrl+H lead to the same command. With three places and four keys there are twelve
  // presses in all.
  const Case cases[] = {
      {Qt::Key_F1, Qt::NoModifier, "helpButtonClick"},
      {Qt::Key_H, Qt::ControlModifier, "helpButtonClick"},
      {Qt::Key_P, Qt::ControlModifier, "DoPause"},
      {Qt::Key_F, Qt::ControlModifier, "menuSearchButtonClick"},
  };
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  ready(form);
  QWidget* places[] = {form.libraryControl(), form.songControl(), form.queue()};
  for (QWidget* place : places) {
    for (const Case& c : cases) {
      SCOPED_TRACE(place->objectName().toStdString() + " " + c.command);
      // Cleared before each press, so the count of 1 belongs to this key in this place and not to
      // an earlier round.
      Log::memory().clear();
      press(place, c.key, c.modifiers);
      EXPECT_EQ(runs(QString::fromLatin1(c.command)), 1);
    }
  }
  form.CleanUp();
}

TEST_F(KeysWindowTest, TheExitKeysCloseTheWindowFromTheLists) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  writeLibrary({QStringLiteral("Alive")});
  for (const Case& c : {Case{Qt::Key_X, Qt::ControlModifier}, Case{Qt::Key_Back, Qt::NoModifier}}) {
    // A global like the scan mode, so each round puts it back before it builds a new window.
    ApplicationClosing = false;
    {
      TMainForm form;
      ready(form);
      Log::memory().clear();
      press(form.songControl(), c.key, c.modifiers);
      EXPECT_EQ(runs(QStringLiteral("exitButtonClick")), 1);
      EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Closing application - exit button")));
      EXPECT_FALSE(form.isVisible());
    }
    // The braces above have destroyed the form by now, so the factory is deleted only after the
    // window is gone, and before the next round builds another.
    DeleteFactory();
  }
}

TEST_F(KeysWindowTest, EnterInTheSongListQueuesThePickOnceKeypadEnterToo) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  TMainForm form;
  ready(form);
  for (Qt::KeyboardModifiers modifiers :
       {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter with
    // KeypadModifier, so key and modifier have to change together.
    const Qt::Key key = modifiers == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
    // Each round picks another song, Alive first and then Bright, so the second pick is not a
    // repeat of the first.
    const QString path = paths.at(modifiers == Qt::KeypadModifier ? 1 : 0);
    form.songControl()->MarkSong(form.libraryControl()->Tree().GetSong(path));
    const int before = int(queuedPaths(form).size());
    press(form.songControl(), key, modifiers);
    EXPECT_EQ(queuedPaths(form).size(), before + 1) << "keypad: " << (modifiers == Qt::KeypadModifier);
  }
  form.CleanUp();
}

TEST_F(KeysWindowTest, RightAndLeftMoveTheFocusBetweenTheListsAndCtrlRightSwitchesOneSubLibrary) {
  writeTwoRoots();
  TMainForm form;
  ready(form);
  TQuivLibraryControl* browser = form.libraryControl();
  TQuivSongControl* songs = form.songControl();
  // Right moves the focus only into a list that holds songs, as the end of this test shows, so the
  // first step depends on this.
  ASSERT_GT(songs->Count(), 0) << "the first row is open";
  press(browser, Qt::Key_Right);
  EXPECT_TRUE(songs->hasFocus());
  // Sent directly, since press would set the focus itself; this key starts from the focus that
  // Right has just moved.
  QTest::keyClick(songs, Qt::Key_Left);
  EXPECT_TRUE(browser->hasFocus());

  for (QWidget* place : {static_cast<QWidget*>(browser), static_cast<QWidget*>(songs)}) {
    SCOPED_TRACE(place->objectName().toStdString());
    const int before = browser->Tree().GetSelectedSubLibrary();
    press(place, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(browser->Tree().GetSelectedSubLibrary(), before + 1);
    // Left undoes the step, so both places and the media key below start from the same
    // sub-library: from index 0 it would go to 1 and back to 0.
    press(place, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(browser->Tree().GetSelectedSubLibrary(), before);
  }
  // The media key "next track" stands for the next sub-library.
  const int before = browser->Tree().GetSelectedSubLibrary();
  press(browser, Qt::Key_MediaNext);
  EXPECT_EQ(browser->Tree().GetSelectedSubLibrary(), before + 1);

  // With an empty song list the key is used up and the focus stays.
  songs->SetSongs(nullptr, 0, true);
  ASSERT_EQ(songs->Count(), 0);
  press(browser, Qt::Key_Right);
  EXPECT_TRUE(browser->hasFocus());
  form.CleanUp();
}

TEST_F(KeysWindowTest, EnterOnAStationConnectsOnceAndTheTreeNeitherExpandsNorSeesTheKey) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  ready(form);
  auto* tree = form.findChild<QTreeWidget*>(QStringLiteral("radioTreeView"));
  ASSERT_NE(tree, nullptr);
  auto* genre = new QTreeWidgetItem(tree, {QStringLiteral("Jazz")});
  new QTreeWidgetItem(genre, {QStringLiteral("Smooth FM")});
  tree->setCurrentItem(genre);
  // Choosing a genre opens it; closed again, Enter must not open it.
  genre->setExpanded(false);
  // A hidden widget cannot take the focus, so without this the focus check in press would fail.
  form.findChild<QWidget*>(QStringLiteral("radioPanel"))->show();
  Log::memory().clear();
  press(tree, Qt::Key_Return);
  EXPECT_EQ(runs(QStringLiteral("radioTreeViewDblClick")), 1);
  EXPECT_FALSE(genre->isExpanded());
  // Other keys still reach the tree.
  press(tree, Qt::Key_Right);
  EXPECT_TRUE(genre->isExpanded());
  form.CleanUp();
}

TEST_F(KeysWindowTest, AKeyTakenByAnEarlierCommandOrInAnotherModifierOrderRunsNothingElse) {
  writeLibrary({QStringLiteral("Alive")});
  // Both shortcuts are stored before the form is built. Exit now shares Ctrl+P with the pause
  // command, and only the pause may run.
  TPropertyStorage::WriteString("ShortCuts", "Exit", "Ctrl+P");
  TPropertyStorage::WriteString("ShortCuts", "Help1", "Alt+Ctrl+H");
  TMainForm form;
  ready(form);
  Log::memory().clear();
  press(form.libraryControl(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(runs(QStringLiteral("DoPause")), 1);
  EXPECT_EQ(runs(QStringLiteral("exitButtonClick")), 0);
  // The same two modifiers as in the stored "Alt+Ctrl+H", yet help must not run: the order in the
  // stored text counts.
  press(form.libraryControl(), Qt::Key_H, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(runs(QStringLiteral("helpButtonClick")), 0);
  form.CleanUp();
}

TEST_F(KeysWindowTest, DuringAScanKeysAreSwallowedButTheLogDumpKeyWritesItsFile) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  ready(form);
  // Set only after ready, so the window starts up normally and just the two presses below meet a
  // scan.
  LibraryScanMode = 1;
  Log::memory().clear();
  press(form.queue(), Qt::Key_F1);
  EXPECT_EQ(runs(QStringLiteral("helpButtonClick")), 0);
  press(form.queue(), Qt::Key_L, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  // Ended before the ASSERT below, which could leave the test early, and before CleanUp.
  LibraryScanMode = 0;
  const QStringList dumps = QDir(DATADIR).entryList({QStringLiteral("Log_*.sil")}, QDir::Files);
  // Must hold before dumps.first() is read, which needs a list that is not empty. It also shows
  // that one press writes one file.
  ASSERT_EQ(dumps.size(), 1);
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^Log_\\d{8}_\\d{6}\\.sil$")).match(dumps.first()).hasMatch());
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Log dispatched")));
  form.CleanUp();
}
