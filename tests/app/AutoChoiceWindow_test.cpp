// The player's own song choice through the running window: the empty queue after the import
// shows the idle hint once, the next tick queues a song the player chose, and the commands
// "Random Select 10 Songs" and "Random play" are the window's actions.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TPropertyStorage.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "playback/TMyQueue.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

class AutoChoiceWindow : public MainWindowFixture {};

TEST_F(AutoChoiceWindow, AnEmptyQueueShowsTheIdleHintThenTakesAChosenSong) {
  QTemporaryDir music;
  QByteArray library;
  for (char letter = 'a'; letter < 'm'; ++letter) {
    const QString name(QLatin1Char{letter});
    const QString song = music.filePath(QStringLiteral("Zefra/") + name + QStringLiteral(".mp3"));
    QDir().mkpath(music.filePath(QStringLiteral("Zefra")));
    writeFileBytes(song, "");
    library += (name + "}|{Zefra}|{Gold}|{" + song + "}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n").toUtf8();
  }
  writeMusicRoots({{QStringLiteral("Music"), music.path()}});
  writeFileBytes(settings.data.file("Library.db"), library);

  TMainForm form;
  form.FormShow();
  OptionFlags::setProperty(OptionCaption::kRandomPlayIfQueueIsEmpty, true, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.Library().ImportThread() == nullptr; }, 5000));
  form.secondTimerTimer();
  ASSERT_EQ(form.Library().State().Value(), ImportState::kApplicationReady);

  for (int tick = 0; tick < 3 && form.lastHint.title != QStringLiteral("No songs chosen!"); ++tick)
    form.secondTimerTimer();
  EXPECT_EQ(form.lastHint.title, QStringLiteral("No songs chosen!"));
  EXPECT_EQ(form.lastHint.ms, 1000000001);
  EXPECT_EQ(form.infoText, QStringLiteral("No songs chosen!"));
  form.Player().Queue().LockSongs();
  EXPECT_EQ(form.Player().Queue().GetQueueCount(), 0);
  form.Player().Queue().UnlockSongs();

  form.secondTimerTimer();
  form.Player().Queue().LockSongs();
  ASSERT_EQ(form.Player().Queue().GetQueueCount(), 1);
  EXPECT_TRUE(form.Player().Queue().GetQueuedSong(0)->IsRandomSong());
  form.Player().Queue().UnlockSongs();

  // "Random Select 10 Songs" adds songs not queued yet (it stops early when its draws keep
  // meeting queued ones, so only a lower bound is certain).
  auto* randomTen = form.findChild<QAction*>(QStringLiteral("RandomSelect10Action"));
  ASSERT_NE(randomTen, nullptr);
  randomTen->trigger();
  form.Player().Queue().LockSongs();
  EXPECT_GE(form.Player().Queue().GetQueueCount(), 2);
  EXPECT_LE(form.Player().Queue().GetQueueCount(), 11);
  form.Player().Queue().UnlockSongs();

  auto* libraryMenu = form.findChild<QMenu*>(QStringLiteral("LibraryMenu"));
  ASSERT_NE(libraryMenu, nullptr);
  EXPECT_EQ(libraryMenu->actions().first()->objectName(), QStringLiteral("Randomplay1"));
  form.CleanUp();
}

}  // namespace
