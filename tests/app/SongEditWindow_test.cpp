// The song editing commands in the real window: the menus carry them over the
// song list only, Ctrl+I opens the tag editor whose OK shows in the song list,
// the library's right click offers every root and moves the album there, and
// "Delete" takes the song's file and entry away, in the library file too.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "platform/log/Log.h"
#include "platform/tags/TagFile.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/app/ShippedSkinWindowFixture.h"

namespace {

// Each test builds its own TMainForm after SetUp has run, so the skin is already chosen when
// showAndStart brings the window up. Menus and actions are reached by object name, and their
// effects are checked in the lists, on disk and in the library file.
class SongEditWindowTest : public ShippedSkinWindowFixture {
 protected:
  void SetUp() override {
    ShippedSkinWindowFixture::SetUp();
    chooseSkin(QStringLiteral("The Qorvane.zip"));
  }
  // Gives nullptr for a name the form lacks. Callers that use the result at once rely on the menu
  // being there.
  static QMenu* menu(TMainForm& form, const char* name) { return form.findChild<QMenu*>(QString::fromLatin1(name)); }
  static QAction* item(TMainForm& form, const char* name) {
    return form.findChild<QAction*>(QString::fromLatin1(name));
  }
  // The album open in the browser and the song chosen in the song list.
  static TSongPtr choose(TMainForm& form, const QString& path) {
    // The lookup is by path in the loaded library, so showAndStart has to come first.
    const TSongPtr song = form.libraryControl()->Tree().GetSong(path);
    if (!song) return nullptr;
    // The browser goes first: the song list shows what is open there, so the mark needs the album
    // open. Reading the selection back lets the caller's assertion catch a mark that did not take.
    form.libraryControl()->Tree().SelectSong(song);
    form.songControl()->MarkSong(song);
    return form.songControl()->GetSelectedSong();
  }
};

TEST_F(SongEditWindowTest, TheSongCommandsShowOverTheSongListAndCtrlIEditsTheSelectedSong) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  // Filed by their tags, so an edit files the song again and shows it.
  TPropertyStorage::WriteBool(QStringLiteral("PropertyList"),
                              OptionCaption::kUseId3TagsIfAvailable + QStringLiteral("_On"), true);
  TMainForm form;
  showAndStart(form);
  OptionFlags::setProperty(OptionCaption::kShowRightClickMenu, true);
  QMenu* main = menu(form, "MainMenu");
  ASSERT_NE(main, nullptr);
  QTest::mouseClick(form.songControl(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  ASSERT_TRUE(main->isVisible());
  for (const char* name : {"ID3TagsMenu", "RatingsMenu", "DeleteMenu", "FindCoverArtMenu", "RemoveCoverArtMenu"})
    EXPECT_TRUE(menu(form, name)->menuAction()->isEnabled()) << name;
  EXPECT_TRUE(item(form, "RenameAction")->isEnabled());
  // Hidden so that the next right click has to open the menu afresh for the queue.
  main->hide();
  QTest::mouseClick(form.queue(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_FALSE(menu(form, "ID3TagsMenu")->menuAction()->isEnabled());
  EXPECT_TRUE(item(form, "ChangeID3TagAction")->isEnabled()) << "its key stays on";
  main->hide();

  const TSongPtr song = choose(form, paths.at(0));
  ASSERT_TRUE(song);
  int editors = 0;
  QTimer answer;
  // The tag editor is modal and holds up the key click until it closes, so the answer has to come
  // from a timer that fires inside the editor's own event loop.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // The timer also ticks while no editor is open, for example during the wait for activation,
    // and must then do nothing.
    if (!modal || modal->objectName() != QStringLiteral("TagEditorForm")) return;
    // Counted before the click that closes the editor, so a second editor opened by the same key
    // would make it 2.
    ++editors;
    modal->findChild<QLineEdit*>(QStringLiteral("TitleEdit"))->setText(QStringLiteral("Sunrise"));
    modal->findChild<QAbstractButton*>(QStringLiteral("StoreTagsButton"))->click();
  });
  answer.start(10);
  form.activateWindow();
  // The popup menus hand the activation back on their own time.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(editors, 1) << "one editor for one key";
  EXPECT_EQ(song->GetTitle(), QStringLiteral("Sunrise"));
  // Read from the file again, since the title in the song object alone would not show that the tag
  // was stored.
  EXPECT_EQ(TagFile(paths.at(0), TagFile::Access::Read).title(), QStringLiteral("Sunrise"));
  EXPECT_EQ(form.songControl()->GetSelectedSong(), song) << "the song list shows the edited song";
  form.CleanUp();
}

TEST_F(SongEditWindowTest, TheLibrarysRightClickListsEveryRootAndMovesTheAlbumThere) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  QTemporaryDir other;
  // Written before the form exists, so the start already sees both roots. Their order here is the
  // order of the entries in the move menu.
  writeMusicRoots({{QStringLiteral("Music"), music.path()}, {QStringLiteral("Other"), other.path()}});
  TMainForm form;
  showAndStart(form);
  OptionFlags::setProperty(OptionCaption::kEnableDeselectAllMenu, true);
  QMenu* libraryMenu = menu(form, "LibraryMenu");
  ASSERT_NE(libraryMenu, nullptr);
  // A collapsed library leaves the song list empty: no songs to work on, no menu.
  form.QuivLibraryControlCollapse();
  ASSERT_EQ(form.songControl()->GetSongsAsList(), nullptr);
  QTest::mouseClick(form.libraryControl(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_FALSE(libraryMenu->isVisible());

  ASSERT_TRUE(choose(form, paths.at(0)));
  QTest::mouseClick(form.libraryControl(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  ASSERT_TRUE(libraryMenu->isVisible());
  QMenu* move = menu(form, "MoveToOtherRoot");
  // One entry for each root, the album's present one included, so index 1 is "Other".
  ASSERT_EQ(move->actions().size(), 2);
  EXPECT_EQ(move->actions().at(1)->text(), QStringLiteral("Other"));
  libraryMenu->hide();
  // Must stand before the trigger, because the question box blocks until it is answered.
  MessageBoxAnswerer yes(QMessageBox::Yes);
  move->actions().at(1)->trigger();
  EXPECT_EQ(yes.answered(), 1);
  // Only "Alive" was chosen, yet both songs must arrive: the move takes the whole album and keeps
  // its "Zefra" folder under the new root.
  for (const QString& title : {QStringLiteral("Alive"), QStringLiteral("Bright")})
    EXPECT_TRUE(QFile::exists(other.filePath(QStringLiteral("Zefra/") + title + QStringLiteral(".mp3"))));
  EXPECT_FALSE(QFile::exists(paths.at(0)));
  form.CleanUp();
  const QByteArray written = readFileBytes(settings.data.file("Library.db"));
  EXPECT_TRUE(written.contains(other.filePath(QStringLiteral("Zefra/Alive.mp3")).toUtf8())) << written.constData();
}

TEST_F(SongEditWindowTest, DeleteTakesTheFileAndItsEntryAway) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  TMainForm form;
  showAndStart(form);
  ASSERT_TRUE(choose(form, paths.at(0)));
  MessageBoxAnswerer yes(QMessageBox::Yes);
  item(form, "DeleteAction")->trigger();
  EXPECT_EQ(yes.answered(), 1);
  EXPECT_FALSE(QFile::exists(paths.at(0)));
  EXPECT_FALSE(form.libraryControl()->Tree().GetSong(paths.at(0)));
  // Read before CleanUp, so the deletion itself must have written the library file, not the exit.
  const QByteArray written = readFileBytes(settings.data.file("Library.db"));
  EXPECT_FALSE(written.contains(paths.at(0).toUtf8()));
  // The other song's entry must survive; an emptied file would pass the check above.
  EXPECT_TRUE(written.contains(paths.at(1).toUtf8()));
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Delete1Click")));
  form.CleanUp();
}

}  // namespace
