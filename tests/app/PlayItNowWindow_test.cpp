// "Play it now" of the playlist manager and a guest's pick in radio mode, through the real window:
// the sounding song gives way at once, and a pick leaves the radio.

#include <gtest/gtest.h>

#include <QAction>

#include "core/TQuivFactory.h"
#include "library/TPlaylistManagerForm.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TMyQueue.h"
#include "tests/app/LibraryWindowFixture.h"

namespace {

using PlayItNowWindow = LibraryWindowFixture;

TEST_F(PlayItNowWindow, ThePlaylistsSongPlaysAtTheNextTickAndTheSoundingOneIsGone) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  TMainForm form;
  startUp(form);
  pickThroughTheLists(form, paths.at(0));
  playAtTheTick(form, paths.at(0));

  TPlaylistManagerForm* manager = GetFactory()->GetPlaylistManagerForm();
  manager->clearPlayList();
  manager->AddToPlaylist(form.libraryControl()->Tree().GetSong(paths.at(1)));
  manager->playButtonClick();
  EXPECT_EQ(form.Player().Start().State().remainingSeconds, 0) << "the sounding song was ended";
  EXPECT_EQ(form.lastHint.title, QStringLiteral("No songs chosen!"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.Player().Queue().Songs().size() == 1; }, kWaitMs))
      << "the playlist's song is scanned and admitted";

  form.secondTimerTimer();
  EXPECT_EQ(currentPath(form), paths.at(1)) << "one tick after its admission";
  EXPECT_TRUE(queuedPaths(form).isEmpty());
  for (const TSongPtr& shown : form.queue()->DisplayedSongs())
    EXPECT_NE(shown->GetFileName(), paths.at(0)) << "the ended song left the queue's display";
  form.CleanUp();
}

// A video sounds without the audio engine: "Play it now" ends it all the same.
TEST_F(PlayItNowWindow, APlayingVideoGivesWayToo) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  startUp(form);
  SongStart& start = form.Player().Start();
  const QString clip = music.filePath(QStringLiteral("Zefra/Clip.mp4"));
  start.StoreCurrentSong(std::make_shared<TSong>(QStringLiteral("Clip"), QStringLiteral("Zefra"),
                                                 QStringLiteral("Gold"), clip, QString(), QString(),
                                                 QStringLiteral("1"), QStringLiteral("Music"), 300, 0));
  ASSERT_TRUE(start.IsPlayingVideo());
  start.State().songPlaying = true;
  start.State().remainingSeconds = 300;

  TPlaylistManagerForm* manager = GetFactory()->GetPlaylistManagerForm();
  manager->clearPlayList();
  manager->AddToPlaylist(form.libraryControl()->Tree().GetSong(paths.at(0)));
  manager->playButtonClick();
  EXPECT_EQ(start.State().remainingSeconds, 0) << "the video was ended";
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.Player().Queue().Songs().size() == 1; }, kWaitMs));
  // The video's end is reported by the player; the ticks after it start the song.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        form.secondTimerTimer();
        return currentPath(form) == paths.at(0);
      },
      kWaitMs))
      << "the playlist's song follows";
  form.CleanUp();
}

TEST_F(PlayItNowWindow, APickInRadioModeLeavesTheRadio) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  startUp(form);
  // Radio mode is the radio panel in sight.
  form.show();
  QWidget* radioPanel = form.findChild<QWidget*>(QStringLiteral("radioPanel"));
  ASSERT_TRUE(radioPanel);
  radioPanel->show();
  ASSERT_TRUE(radioPanel->isVisible());
  form.Player().Start().State().idleHintPending = false;

  pickThroughTheLists(form, paths.at(0));
  EXPECT_FALSE(radioPanel->isVisible());
  EXPECT_EQ(form.findChild<QAction*>(QStringLiteral("PauseAction"))->text(), QStringLiteral("Pause"));
  EXPECT_TRUE(form.Player().Start().State().idleHintPending);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Hint: No radio station chosen!")));
  playAtTheTick(form, paths.at(0));  // the pick plays
  form.CleanUp();
}

}  // namespace
