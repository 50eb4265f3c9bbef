// The play commands the loop uses, through the product's wiring on the "No sound" device: how long
// the stopped song fades as heard in the output, when next refuses, and that a paused song is
// resumed without the password prompt.

#include <gtest/gtest.h>

#include <QFile>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/TOptionListModel.h"
#include "tests/playback/PlayControlFixture.h"

namespace {

struct StopCase {
  const char* name;
  bool songPlaying;
  bool paused;
  bool hasSong;
  bool karaoke;
  bool closing;
  bool passwordOk;
  int fadeMs;  // how long the stopped song fades out; -1: nothing stopped
  int prompts;
};

class PlayLoopNext : public PlayControlTest, public ::testing::WithParamInterface<StopCase> {
 protected:
  void TearDown() override {
    ApplicationClosing.store(false);
    PlayControlTest::TearDown();
  }
};

TEST_P(PlayLoopNext, FadesByState) {
  const StopCase& c = GetParam();
  OptionFlags::setProperty(OptionCaption::kFadeBetweenSongs, true, true);
  values.SetPosition(AudioValues::FadeTime, 6);
  values.SetPosition(AudioValues::Overlap, 0);
  TSongPtr s = song(QStringLiteral("s"), 20.0);
  // A karaoke song is an audio file with its graphics file beside it.
  if (c.karaoke) writeFileBytes(folder.filePath(QStringLiteral("s.cdg")), QByteArray(24 * 10, '\0'));
  ASSERT_EQ(s->HasCdg(), c.karaoke);
  play(s);
  if (c.paused) {
    loop->DoPause();
    ASSERT_TRUE(engine->IsPaused());
  }
  start->State().songPlaying = c.songPlaying;
  if (!c.hasSong) start->StoreCurrentSong(nullptr);
  ApplicationClosing.store(c.closing);
  access.passwordsGranted = c.passwordOk ? 1000 : 0;
  const int remainingBefore = start->State().remainingSeconds;
  output->takeCapture();

  loop->nextButtonClick();
  EXPECT_EQ(access.prompts, c.prompts);
  advance(7000);
  const std::vector<double> left = envelope(output->takeCapture(), 0);
  const int silentAt = crossingMs(left, 0.01 * kAmplitude, true);
  if (c.fadeMs < 0) {
    EXPECT_EQ(silentAt, c.paused ? 0 : -1) << "nothing stopped";
    EXPECT_EQ(start->State().remainingSeconds, remainingBefore);
    return;
  }
  EXPECT_FALSE(engine->IsPaused()) << "a paused song is resumed to be cut";
  // The ramp reaches 1 % just before its end; sound already handed over lags one 10 ms block.
  EXPECT_NEAR(silentAt, 0.99 * c.fadeMs, 12) << "fade of " << c.fadeMs << " ms";
  EXPECT_EQ(start->State().remainingSeconds, 0) << "the next tick starts the next song";
  EXPECT_EQ(start->State().currentDuration, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayLoopNext,
    ::testing::Values(StopCase{"PlayingFadesOverTheFadeTime", true, false, true, false, false, true, 6000, 1},
                      StopCase{"PausedIsResumedThenCut", false, true, true, false, false, true, 1, 1},
                      StopCase{"KaraokeIsCut", true, false, true, true, false, true, 1, 1},
                      StopCase{"NoCurrentSongIsCut", true, false, false, false, false, true, 1, 1},
                      StopCase{"ClosingFadesOneSecondWithoutAsking", true, false, true, false, true, false, 1000,
                               0},
                      StopCase{"RefusedPasswordStopsNothing", true, false, true, false, false, false, -1, 1},
                      StopCase{"NothingPlayingStopsNothing", false, false, true, false, false, true, -1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
