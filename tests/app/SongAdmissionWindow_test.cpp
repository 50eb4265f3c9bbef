// Guest picks through the real window: chosen in the library browser and the song list as a tap
// chooses them, admitted by the queue, saved at exit, and restored and played at the next start;
// a pick over the player's own video, which a paid pick stops before it plays.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/OptionCaptions.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "platform/video/MediaPlayerControl.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TMyQueue.h"
#include "tests/app/LibraryWindowFixture.h"
#include "tests/platform/video/support/VideoFixtures.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

using SongAdmissionWindow = LibraryWindowFixture;

TEST_F(SongAdmissionWindow, TwoGuestPicksAreSavedAtExitRestoredInOrderAndTheFirstPlays) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  // Picked against the album's order, so the queue's order is the guest's.
  const QStringList picked{paths.at(1), paths.at(0)};
  const QString queueFile = settings.data.file("queue.qvp");
  {
    TMainForm form;
    startUp(form);
    for (const QString& path : picked) pickThroughTheLists(form, path);
    EXPECT_EQ(queuedPaths(form), picked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Player().Queue().Songs().size() == 2; }, kWaitMs))
        << "both picks are scanned and admitted";
    form.CleanUp();
  }
  const QByteArray saved = readFileBytes(queueFile);
  ASSERT_LT(saved.indexOf(picked.at(0).toUtf8()), saved.indexOf(picked.at(1).toUtf8())) << saved.constData();
  ASSERT_GE(saved.indexOf(picked.at(0).toUtf8()), 0) << saved.constData();

  DeleteFactory();
  ApplicationClosing = false;
  {
    TMainForm form;
    startUp(form);
    EXPECT_EQ(queuedPaths(form), picked) << "restored by the tick that ends the import, in order";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          form.secondTimerTimer();
          const TSongPtr current = form.Player().Start().CurrentSong();
          return current && current->GetFileName() == picked.at(0);
        },
        kWaitMs))
        << "the first restored pick plays";
    EXPECT_EQ(queuedPaths(form), QStringList{picked.at(1)});
    form.CleanUp();
  }
}

}  // namespace

namespace {

// A guest's pick while the player's own video plays (the automatic choice's): paid for in credit
// mode it takes over at once and the video stops first; without credit mode it waits its turn.
struct PickOverVideoCase {
  const char* name;
  bool creditMode;
};

void PrintTo(const PickOverVideoCase& c, std::ostream* out) { *out << c.name; }

class PickOverPlayersVideo : public LibraryWindowFixture,
                             public ::testing::WithParamInterface<PickOverVideoCase> {};

TEST_P(PickOverPlayersVideo, OneThingPlaysAtATime) {
  const PickOverVideoCase& c = GetParam();
  TPropertyStorage::WriteBool(QStringLiteral("PropertyList"), OptionCaption::kEnableCreditMode + "_On",
                              c.creditMode);
  writeLibrary({QStringLiteral("Alive")});
  QTemporaryDir media;
  VideoFixtures::Video clip;
  clip.secondsPerColour = 5.0;  // 20 s: it plays on for the whole test unless stopped
  const QString clipPath = VideoFixtures::write(media.path(), QStringLiteral("clip.mkv"), clip);
  ASSERT_FALSE(clipPath.isEmpty());
  TMainForm form;
  startUp(form);
  auto* player = form.findChild<MediaPlayerControl*>(QStringLiteral("WMP"));
  ASSERT_NE(player, nullptr);
  const TSongPtr video =
      std::make_shared<TSong>(QStringLiteral("Clip"), QStringLiteral("Artist"), QString(), clipPath,
                              QString(), QString(), QString(), QStringLiteral("Pop"), 20, 3);
  video->SetRandomSong(true);
  form.Player().Queue().LockSongs();
  form.Player().Start().handleNormalSong(video);
  form.Player().Queue().UnlockSongs();
  ASSERT_TRUE(QTest::qWaitFor([&] { return player->playState() == MediaPlayerControl::kPlaying; }, kWaitMs));
  form.Player().Queue().SetCredit(1);

  pickThroughTheLists(form, paths.at(0));
  if (c.creditMode) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->playState() != MediaPlayerControl::kPlaying; }, kWaitMs))
        << "the video stops at the pick";
    playAtTheTick(form, paths.at(0));
    EXPECT_NE(player->playState(), MediaPlayerControl::kPlaying) << "the pick plays alone";
  } else {
    for (int tick = 0; tick < 3; ++tick) form.secondTimerTimer();
    EXPECT_EQ(form.Player().Start().CurrentSong(), video) << "the pick waits its turn";
    EXPECT_EQ(player->playState(), MediaPlayerControl::kPlaying);
    EXPECT_EQ(queuedPaths(form), QStringList{paths.at(0)});
  }
  form.CleanUp();
}

INSTANTIATE_TEST_SUITE_P(Cases, PickOverPlayersVideo,
                         ::testing::Values(PickOverVideoCase{"CreditMode", true},
                                           PickOverVideoCase{"NoCreditMode", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
