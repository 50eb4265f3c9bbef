// The lists' right-click menu through the real window: the song commands and
// the move to another root only over the song list, the songs played before
// in order, each item playing the song it was made for, and no menu at all
// with its option off.

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "tests/app/ShippedSkinWindowFixture.h"

// In a shipped skin, whose lists take mouse input.
class MainMenuWindowTest : public ShippedSkinWindowFixture {
 protected:
  void SetUp() override {
    ShippedSkinWindowFixture::SetUp();
    chooseSkin(QStringLiteral("The Qorvane.zip"));
  }
  static QMenu* menu(TMainForm& form, const char* name) {
    return form.findChild<QMenu*>(QString::fromLatin1(name));
  }
  static QStringList texts(QMenu* menu) {
    QStringList result;
    for (QAction* item : menu->actions()) result << item->text();
    return result;
  }
  static QAction* item(TMainForm& form, const char* name) {
    return form.findChild<QAction*>(QString::fromLatin1(name));
  }
  // A guest picks the song; it starts and is skipped.
  static void playThrough(TMainForm& form, const QString& path) {
    pickThroughTheLists(form, path);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          form.secondTimerTimer();
          const TSongPtr current = form.Player().Start().CurrentSong();
          return current && current->GetFileName() == path;
        },
        kWaitMs));
    form.nextButtonClick();
  }
  static void rightClick(QWidget* widget) {
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  }
};

TEST_F(MainMenuWindowTest, OverTheSongListTheSongItemsAndEveryRootShowOverTheQueueTheyAreDisabled) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  writeMusicRoots({{QStringLiteral("Music"), music.path()}, {QStringLiteral("R&B"), music.path() + "/rb"}});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  OptionFlags::setProperty(OptionCaption::kShowRightClickMenu, true);
  QMenu* main = menu(form, "MainMenu");
  QMenu* move = menu(form, "MoveToRootMenu");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(move, nullptr);

  rightClick(form.songControl());
  EXPECT_TRUE(main->isVisible());
  EXPECT_TRUE(item(form, "AddToQueueAction")->isEnabled());
  EXPECT_TRUE(item(form, "PlayNowAction")->isEnabled());
  EXPECT_TRUE(move->menuAction()->isEnabled());
  EXPECT_EQ(texts(move), QStringList({"Music", "R&&B"})) << "an ampersand is shown as written";
  EXPECT_FALSE(menu(form, "PlayPreviousSongMenu")->isEnabled()) << "nothing played yet";
  main->hide();

  rightClick(form.queue());
  EXPECT_TRUE(main->isVisible());
  EXPECT_FALSE(item(form, "AddToQueueAction")->isEnabled());
  EXPECT_FALSE(move->menuAction()->isEnabled());
  EXPECT_EQ(move->actions().size(), 2) << "the submenu keeps its items";
  main->hide();

  OptionFlags::setProperty(OptionCaption::kShowRightClickMenu, false);
  rightClick(form.songControl());
  EXPECT_FALSE(main->isVisible());
  form.CleanUp();
}

TEST_F(MainMenuWindowTest, TheHistorySubmenuListsThePlayedSongsInOrderAndEachItemPlaysItsOwnSong) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright"), QStringLiteral("Calm")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  OptionFlags::setProperty(OptionCaption::kShowRightClickMenu, true);
  for (int i = 0; i < 2; ++i) playThrough(form, paths.at(i));
  rightClick(form.songControl());
  QMenu* history = menu(form, "PlayPreviousSongMenu");
  EXPECT_TRUE(history->isEnabled());
  const QList<TSongPtr>& played = form.Player().Start().HistoryList();
  ASSERT_EQ(played.size(), 2);
  QStringList expected;
  for (const TSongPtr& song : played)
    expected << song->GetArtist() + QStringLiteral(" - ") + song->GetTitle();
  EXPECT_EQ(texts(history), expected);
  menu(form, "MainMenu")->hide();

  // A song starts while the menu is open: the history moves on, each item keeps its song.
  QAction* second = history->actions().at(1);
  const TSongPtr carried = played.at(1);
  playThrough(form, paths.at(2));
  ASSERT_NE(form.Player().Start().HistoryList().value(1), carried);
  second->trigger();
  const QList<TSongPtr> queued = form.Player().Queue().GetAllSongs();
  ASSERT_FALSE(queued.isEmpty());
  EXPECT_EQ(queued.first(), carried);
  form.CleanUp();
}
