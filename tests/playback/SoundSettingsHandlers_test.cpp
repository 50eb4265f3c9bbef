// The sound values heard on the playing channel: a generated song on the "No sound" device, the
// settings' model moved as its sliders move it, and the bands, effects and volume read back from
// the channel the engine plays.

#include "playback/SoundSettingsHandlers.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/log/Log.h"
#include "playback/TAudioHandler.h"
#include "tests/playback/PlayControlFixture.h"

namespace {

// Moves values in the sound settings' model while a song plays and reads the outcome from the
// audio library instead of from the model. SetUp switches the equaliser on, since without it the
// channel carries no effects to read. The helpers fetch the band gains, the volume and the number
// of logged volume calls, and the tests compare them before and after a preset, a switch or a
// slider move. One test checks only the model's fade and overlap values, and the last cuts the
// engine off first.
class SoundSettingsHandlersTest : public PlayControlTest {
 protected:
  void SetUp() override {
    PlayControlTest::SetUp();
    values.SetEqualizerOn(true);
  }

  // The ten band gains of the playing channel's equaliser; empty when it has none.
  std::vector<int> channelBands() {
    // The first ten handles belong to the bands, and index 10 is the reverb. A handle of 0 means
    // that the effect is not set up.
    const TAudioHandler::EffectSet effects = engine->EffectHandles();
    std::vector<int> bands;
    for (int band = 0; band < 10; ++band) {
      ParametricEqParameters parameters;
      // One missing band empties the whole result, so a partly built equaliser cannot pass for a
      // complete one.
      if (effects[band] == 0 || !AudioLibrary::fxGetParameters(effects[band], &parameters)) return {};
      bands.push_back(static_cast<int>(parameters.gain));
    }
    return bands;
  }
  bool hasEffects() {
    for (AudioHandle effect : engine->EffectHandles())
      if (effect != 0) return true;
    return false;
  }
  static int channelVolume() {
    // The library counts this volume in hundredths of a slider step: 4500 reads as 45. It is a
    // library-wide setting, so no channel handle is needed.
    return AudioLibrary::config(AudioLibrary::ConfigOption::GlobalStreamVolume) / 100;
  }
  TSongPtr playSong(bool chosenByPlayer) {
    TSongPtr s = song(QStringLiteral("Tone"), 20.0);
    // Set before the song plays, because who chose it decides which slider rules its volume.
    s->SetRandomSong(chosenByPlayer);
    return play(s);
  }
  static int volumeCalls() {
    return int(Log::memory().toText().count(QStringLiteral("SetPlaybackVolume")));
  }
};

TEST_F(SoundSettingsHandlersTest, PresetsReachThePlayingChannelAtOnce) {
  playSong(false);
  ASSERT_TRUE(values.ApplyEqualizerPreset(QStringLiteral("Rock")));
  EXPECT_EQ(channelBands(), (std::vector<int>{4, 3, -3, -4, -1, 2, 4, 5, 5, 5}));
  ASSERT_TRUE(values.ApplyEqualizerPreset(QStringLiteral("Center")));
  // Ten zeros, not an empty list: the effects must still be there with flat gains.
  EXPECT_EQ(channelBands(), std::vector<int>(10, 0));
  values.SetPosition(AudioValues::Reverb, 12);
  ReverbParameters reverb;
  ASSERT_TRUE(AudioLibrary::fxGetParameters(engine->EffectHandles()[10], &reverb));
  EXPECT_GT(reverb.reverbMix, -96.0f) << "the reverb is heard once moved up";
}

TEST_F(SoundSettingsHandlersTest, FadeAndOverlapFollowTheFadeOption) {
  values.SetPosition(AudioValues::FadeTime, 4);
  values.SetPosition(AudioValues::Overlap, -4);
  OptionFlags::setProperty(OptionCaption::kFadeBetweenSongs, true, true);
  // The position of 4 comes out times 1000, and the overlap's -4 with its sign turned. With the
  // option off both read 0, although the sliders have not moved.
  EXPECT_EQ(values.GetFadeValue(), 4000);
  EXPECT_EQ(values.GetOverlapValue(), 4);
  OptionFlags::setProperty(OptionCaption::kFadeBetweenSongs, false, true);
  EXPECT_EQ(values.GetFadeValue(), 0);
  EXPECT_EQ(values.GetOverlapValue(), 0);
}

struct SliderVolumeCase {
  const char* name;
  bool separate;
  bool chosenByPlayer;
  bool radioShown;
  // expectedVolumes must be as long as this list, since the test reads both with one index.
  std::vector<std::pair<int, int>> moves;  // value, position, in this order
  std::vector<int> expectedVolumes;        // the channel's volume after each move
  int expectedRandomPosition;
};

class SoundSettingsVolumes : public SoundSettingsHandlersTest,
                             public ::testing::WithParamInterface<SliderVolumeCase> {};

TEST_P(SoundSettingsVolumes, TheChannelPlaysAtTheRightSlider) {
  const SliderVolumeCase& c = GetParam();
  // The mode and the radio panel are settled before the song starts, so its first volume already
  // follows them.
  values.SetSeparateRandomVolume(c.separate);
  screen.radioShown = c.radioShown;
  playSong(c.chosenByPlayer);
  for (size_t i = 0; i < c.moves.size(); ++i) {
    values.SetPosition(c.moves[i].first, c.moves[i].second);
    EXPECT_EQ(channelVolume(), c.expectedVolumes[i]) << "after move " << i;
  }
  EXPECT_EQ(values.Position(AudioValues::RandomPlayback), c.expectedRandomPosition);
}

// With one volume for all, the playback slider takes the random slider along to 60. With separate
// volumes the player's song ignores 70, stays at 100 and follows the random slider to 40, while a
// guest's pick does the reverse. With the radio panel shown the playback slider rules even the
// player's song, and the random slider stays at 100.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundSettingsVolumes,
    ::testing::Values(
        SliderVolumeCase{"OneVolumeForAllGuestPick", false, false, false, {{AudioValues::Playback, 60}}, {60}, 60},
        SliderVolumeCase{"OneVolumeForAllPlayersSong", false, true, false, {{AudioValues::Playback, 60}}, {60}, 60},
        SliderVolumeCase{"SeparatePlayersSong",
                   true,
                   true,
                   false,
                   {{AudioValues::Playback, 70}, {AudioValues::RandomPlayback, 40}},
                   {100, 40},
                   40},
        SliderVolumeCase{"SeparateGuestPickIgnoresTheRandomSlider",
                   true,
                   false,
                   false,
                   {{AudioValues::Playback, 70}, {AudioValues::RandomPlayback, 40}},
                   {70, 70},
                   40},
        SliderVolumeCase{"RadioPanelShown", true, true, true, {{AudioValues::Playback, 30}}, {30}, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundSettingsHandlersTest, EqualizerSwitchTakesTheEffectsOffAndSetsThemUpAgain) {
  playSong(false);
  values.ApplyEqualizerPreset(QStringLiteral("Bass"));
  ASSERT_TRUE(hasEffects());
  values.SetEqualizerOn(false);
  EXPECT_FALSE(hasEffects());
  values.SetEqualizerOn(true);
  // The preset was applied before the switch, so its gains must come back without being applied
  // again.
  EXPECT_EQ(channelBands(), (std::vector<int>{5, 5, 5, 3, 2, 0, -3, -5, -5, -5})) << "with the current values";
}

TEST_F(SoundSettingsHandlersTest, NormalizerSwitchSetsTheEffectsUpAgain) {
  playSong(false);
  values.ApplyEqualizerPreset(QStringLiteral("Pop"));
  const TAudioHandler::EffectSet before = engine->EffectHandles();
  values.SetNormalizerOn(true);
  const TAudioHandler::EffectSet after = engine->EffectHandles();
  // The bands alone could not show this, as they read the same either way; only a new handle
  // proves that the effects were set up afresh.
  EXPECT_NE(after[0], before[0]) << "a new set of effects";
  EXPECT_EQ(channelBands(), (std::vector<int>{-1, 2, 3, 4, 3, -1, -2, -1, -1, -1}));
  EXPECT_NE(engine->GetNormalizerDSP(), 0u) << "the normaliser joins the guest's song";
}

TEST_F(SoundSettingsHandlersTest, AValueMovedByCodeRunsItsHandlerOnce) {
  playSong(false);
  // Drops the volume calls made while the song started, so that only those of the slider move are
  // counted.
  Log::memory().clear();
  values.SetPosition(AudioValues::Playback, 45);
  EXPECT_EQ(channelVolume(), 45);
  const int once = volumeCalls();
  // One move may log more than one call, so the number is taken as found. It must not be 0, or the
  // comparison at the end would hold even if no handler ever ran.
  ASSERT_GT(once, 0);
  // The same position again moves nothing and calls nothing.
  values.SetPosition(AudioValues::Playback, 45);
  EXPECT_EQ(volumeCalls(), once);
}

TEST_F(SoundSettingsHandlersTest, ReleasedHandlersReachNoEngine) {
  playSong(false);
  // From here on the slider still moves in the model, but the channel must keep the 100 it started
  // with and not drop to 20.
  playback->ReleaseEngine();
  values.SetPosition(AudioValues::Playback, 20);
  EXPECT_EQ(channelVolume(), 100);
}

}  // namespace
