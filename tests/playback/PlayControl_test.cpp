// The play commands heard on the "No sound" device with a virtual clock: volume, seeking, reset and
// clear, the commands that must do nothing, the video player's events, the pre-listen on its own
// device, and the queue's gestures from drawn strokes.

#include "playback/PlayControl.h"

#include <gtest/gtest.h>

#include <QObject>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include "controls/StrokeGesture.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "tests/playback/PlayControlFixture.h"
#include "tests/playback/ScriptedOutputs.h"

namespace {

// --- Volume ------------------------------------------------------------------------------------

struct VolumeCase {
  // Ends up in the test's name, so it must be unique within its table and hold only letters,
  // digits and underscores.
  const char* name;
  int stepSetting;  // 0: the default step
  int from;
  bool up;
  int expected;
};

// The fixture already brings gtest's Test base, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class PlayControlVolumeStep : public PlayControlTest, public ::testing::WithParamInterface<VolumeCase> {};

// The default step is 5: 50 goes to 55 or 45. Past the ends the slider is clamped, so 97 + 5 = 102
// stops at 100 and 4 - 5 = -1 stops at 0.
TEST_P(PlayControlVolumeStep, MovesThePlaybackSliderAndStoresIt) {
  const VolumeCase& c = GetParam();
  // With 0 nothing is written, so the command falls back to its default. The fixture is already
  // set up here, so a step of 12 has to be picked up after that for 20 to become 32.
  if (c.stepSetting)
    TPropertyStorage::WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("Volume step"), c.stepSetting);
  values.SetPosition(AudioValues::Playback, c.from);
  c.up ? control->volUpBtnClick() : control->volDownBtnClick();
  EXPECT_EQ(values.Position(AudioValues::Playback), c.expected);
  // The fallback of -1 matches no expected position, so a value that was never stored fails even
  // in the cases that expect 0.
  EXPECT_EQ(
      TPropertyStorage::ReadInteger(QStringLiteral("SettingsForm"), QStringLiteral("SliderVol_Position"), -1),
      c.expected);
  // No song plays: the slider's handler applies the volume to the players as well.
  EXPECT_EQ(player.volume(), c.expected);
  EXPECT_EQ(access.prompts, 0) << "the volume keys ask for no password";
}

INSTANTIATE_TEST_SUITE_P(Table, PlayControlVolumeStep,
                         ::testing::Values(VolumeCase{"UpAt97StopsAt100", 0, 97, true, 100},
                                           VolumeCase{"DownAt4StopsAt0", 0, 4, false, 0},
                                           VolumeCase{"UpInTheMiddle", 0, 50, true, 55},
                                           VolumeCase{"DownInTheMiddle", 0, 50, false, 45},
                                           VolumeCase{"StepFromTheSettings", 12, 20, true, 32},
                                           VolumeCase{"DownAtZeroStays", 0, 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LevelCase {
  const char* name;
  bool chosenByPlayer;
  bool separateRandomVolume;
  // Halving the amplitude, slider 100 to 50, is 20 * log10(0.5) = -6.02 dB; 0.0 means the tone
  // stays as loud as it was.
  double expectedDb;  // change of the captured tone
};

class PlayControlPlaybackVolume : public PlayControlTest, public ::testing::WithParamInterface<LevelCase> {};

// Compares the tone's level before and after the slider moves, so the absolute level of the
// generated file drops out of the result.
TEST_P(PlayControlPlaybackVolume, HeardInTheOutput) {
  const LevelCase& c = GetParam();
  TSongPtr s = song(QStringLiteral("A"), 5.0);
  // song() makes a guest's pick; the flag and the volume mode have to be set before play() for the
  // start to see them.
  s->SetRandomSong(c.chosenByPlayer);
  values.SetSeparateRandomVolume(c.separateRandomVolume);
  play(s);
  advance(200);
  const double before = tailLevelDb(output->takeCapture(), 0, 100);
  // The slider's way: its model moves and the handler runs once.
  values.SetPosition(AudioValues::Playback, 50);
  advance(200);
  const double after = tailLevelDb(output->takeCapture(), 0, 100);
  EXPECT_NEAR(after - before, c.expectedDb, 0.05);
  // The slider moved here is the playback one. Just the player's own song under a separate volume
  // ignores it and stays at the 100 that SetUp gave random playback; a guest's pick drops to 50
  // even when the volumes are separate.
  const bool keepsItsVolume = c.chosenByPlayer && c.separateRandomVolume;
  EXPECT_EQ(player.volume(), keepsItsVolume ? 100 : 50);
  // With one volume for all the random-playback slider follows; a separate one stays.
  EXPECT_EQ(values.Position(AudioValues::RandomPlayback), c.separateRandomVolume ? 100 : 50);
}

// The four combinations of the two flags; the level holds only where both are true.
INSTANTIATE_TEST_SUITE_P(Table, PlayControlPlaybackVolume,
                         ::testing::Values(LevelCase{"GuestPickAtHalfAmplitude", false, true, -6.02},
                                           LevelCase{"PlayersOwnSongKeepsItsSeparateVolume", true, true, 0.0},
                                           LevelCase{"PlayersOwnSongFollowsOneVolumeForAll", true, false, -6.02},
                                           LevelCase{"GuestPickWithOneVolumeForAll", false, false, -6.02}),
                         [](const auto& info) { return std::string(info.param.name); });

// A karaoke song is sung to at the guests' volume even when the player chose it; a plain song the
// player chose keeps the random-playback volume.
TEST_F(PlayControlTest, AKaraokeSongThePlayerChosePlaysAtTheGuestsVolume) {
  // The song's volume comes with its effects.
  values.SetEqualizerOn(true);
  // Playback stays at SetUp's 100 while random playback goes to 50, so the two possible volumes
  // are 6.02 dB apart and the measured difference shows which one a song got.
  values.SetSeparateRandomVolume(true);
  values.SetPosition(AudioValues::RandomPlayback, 50);
  // Plays one song, measures it, then fades it out and lets the clock run on, so that the song
  // measured next is heard alone.
  auto levelOf = [this](const char* name, bool karaoke) {
    TSongPtr s = song(QString::fromLatin1(name), 5.0);
    // A file at the song's GetCdgFile path is what turns HasCdg true. It is written before play()
    // so that the start already sees a karaoke song.
    if (karaoke) writeFileBytes(s->GetCdgFile(), QByteArray(24 * 300, '\0'));
    EXPECT_EQ(s->HasCdg(), karaoke);
    s->SetRandomSong(true);
    play(s);
    advance(300);
    const double level = tailLevelDb(output->takeCapture(), 0, 100);
    engine->FadeOutSong(1);
    advance(50);
    return level;
  };
  // C++ does not fix which operand of the minus runs first. Either order works, because levelOf
  // ends its own song before it returns.
  EXPECT_NEAR(levelOf("karaoke", true) - levelOf("plain", false), 6.02, 0.1);
}

// The karaoke window's pause button follows the pause command both ways.
TEST_F(PlayControlTest, ThePauseCommandTellsTheKaraokeWindow) {
  play(song(QStringLiteral("A"), 5.0));
  // The remaining time is held in two places, the start's own countdown and the shared play state;
  // both get 5 seconds. With remainingSeconds at 0 and no radio the pause button does nothing, as
  // the PlayControlNothing table shows.
  start->SetRemainingTime(5);
  start->State().remainingSeconds = 5;
  // DoPause is a toggle: this call pauses and the same call below resumes.
  loop->DoPause();
  ASSERT_TRUE(engine->IsPaused());
  EXPECT_TRUE(screen.karaokePaused);
  loop->DoPause();
  EXPECT_FALSE(engine->IsPaused());
  EXPECT_FALSE(screen.karaokePaused);
}

// The 50.9 tells truncating from other handling: rounding would give the player 51, and an engine
// at 0.509 would change by -5.87 dB, outside the 0.05 allowed around -6.02.
TEST_F(PlayControlTest, SetPlaybackVolumeTruncatesForEngineAndPlayer) {
  play(song(QStringLiteral("A"), 5.0));
  advance(200);
  const double before = tailLevelDb(output->takeCapture(), 0, 100);
  control->SetPlaybackVolume(50.9);
  advance(200);
  EXPECT_NEAR(tailLevelDb(output->takeCapture(), 0, 100) - before, -6.02, 0.05);
  EXPECT_EQ(player.volume(), 50);
}

// --- Seeking -----------------------------------------------------------------------------------

enum class Seek { Increment, Decrement, ReleaseSlider };

struct SeekCase {
  const char* name;
  double fileSeconds;
  int duration;     // as the library knows it
  // In the slider cases this differs from sliderAt (2 against 7), so landing at 7 proves that the
  // release seeks to the slider and not to where the engine was.
  double engineAt;  // where the song plays
  double sliderAt;  // where the slider is (released there for ReleaseSlider)
  Seek command;
  bool paused;
  double expectedAt;  // -1: the next song starts at the next tick
};

class PlayControlSeek : public PlayControlTest, public ::testing::WithParamInterface<SeekCase> {};

// Song A sounds in the left channel and the queued B in the right, so the channel that is heard
// tells which song plays after the command and one tick.
TEST_P(PlayControlSeek, LandsWhereExpected) {
  const SeekCase& c = GetParam();
  // song() derives the duration from the file's length, so a case's own value, such as 0, has to
  // be put on the song afterwards.
  TSongPtr playing = play(song(QStringLiteral("A"), c.fileSeconds));
  // The library's duration (0: its lookup failed).
  playing->SetDuration(c.duration);
  TSongPtr next = song(QStringLiteral("B"), 5.0, false);
  admit({next});
  // seekTo moves the slider along with the engine, so the slider's own position has to be set
  // after it. Positions are in bytes: 7 seconds are 7 * 176400 = 1234800.
  seekTo(c.engineAt);
  screen.slider = static_cast<qint64>(c.sliderAt * kBytesPerSecond);
  if (c.paused) {
    loop->DoPause();
    ASSERT_TRUE(engine->IsPaused());
  }
  switch (c.command) {
    case Seek::Increment:
      control->IncrementSongPositionClick();
      break;
    case Seek::Decrement:
      control->DecrementSongPositionClick();
      break;
    case Seek::ReleaseSlider:
      // The slider already stands at the released position. Pressing marks it as held, and letting
      // go clears the mark and seeks there.
      control->songPositionSliderMouseDown();
      EXPECT_TRUE(loop->positionSliderHeld);
      control->songPositionSliderMouseUp();
      EXPECT_FALSE(loop->positionSliderHeld);
      break;
  }
  // Holds for every case: a song that was paused before the slider's release has to play on from
  // the new position.
  EXPECT_FALSE(engine->IsPaused());
  if (c.expectedAt >= 0) {
    // Read before listen(), which advances the clock and with it the position.
    EXPECT_NEAR(positionSeconds(), c.expectedAt, 0.001);
    loop->PlaySteps();
    EXPECT_EQ(start->CurrentSong()->GetTitle(), QStringLiteral("A"));
    const auto [left, right] = listen(100);
    EXPECT_NEAR(left, kAmplitude, 0.01);
    EXPECT_EQ(right, 0.0);
  } else {
    // The seek past the end does not start B by itself; the tick's play steps do.
    loop->PlaySteps();
    EXPECT_EQ(start->CurrentSong(), next);
    // Heard and thrown away: sound of A that was already handed to the output may still come out,
    // and it would spoil the exact zero expected on the left.
    listen(50);
    const auto [left, right] = listen(100);
    EXPECT_EQ(left, 0.0) << "the song sought past its end is gone";
    EXPECT_NEAR(right, kAmplitude, 0.01);
  }
}

// With the step of 10 seconds, 12 + 10 = 22 lies past a 20-second song and brings the next one,
// while 4 - 10 = -6 is held at the start. Releasing at exactly 20 of 20 counts as past the end. An
// unknown duration of 0 turns both step commands into no-ops.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayControlSeek,
    ::testing::Values(
        SeekCase{"PlusTenAtThirtyOfTwoHundred", 200, 200, 30, 30, Seek::Increment, false, 40},
        SeekCase{"PlusTenNearTheEndPlaysNext", 20, 20, 12, 12, Seek::Increment, false, -1},
        SeekCase{"MinusTenAtFourGoesToTheStart", 20, 20, 4, 4, Seek::Decrement, false, 0},
        SeekCase{"MinusTenAtFifteen", 20, 20, 15, 15, Seek::Decrement, false, 5},
        SeekCase{"PlusWithDurationZeroDoesNothing", 20, 0, 5, 5, Seek::Increment, false, 5},
        SeekCase{"MinusWithDurationZeroDoesNothing", 20, 0, 5, 5, Seek::Decrement, false, 5},
        SeekCase{"SliderReleasedInside", 20, 20, 2, 7, Seek::ReleaseSlider, false, 7},
        SeekCase{"SliderReleasedPastTheEndPlaysNext", 20, 20, 2, 20, Seek::ReleaseSlider, false, -1},
        SeekCase{"SliderReleasedOnAPausedSongResumesThere", 20, 20, 2, 7, Seek::ReleaseSlider, true, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Reset and clear ---------------------------------------------------------------------------

struct ResetCase {
  const char* name;
  bool paused;
  int fadeSeconds;  // 0: fading off
};

class PlayControlReset : public PlayControlTest, public ::testing::WithParamInterface<ResetCase> {};

// Stops a song with two more queued, then checks in turn the state, the hint, the captured sound
// and what the next tick does.
TEST_P(PlayControlReset, EmptiesTheQueueAndEndsTheSong) {
  const ResetCase& c = GetParam();
  // The overlap is set to 0 so that the fade time alone shapes the sound.
  if (c.fadeSeconds) {
    OptionFlags::setProperty(OptionCaption::kFadeBetweenSongs, true, true);
    values.SetPosition(AudioValues::FadeTime, c.fadeSeconds);
    values.SetPosition(AudioValues::Overlap, 0);
  }
  play(song(QStringLiteral("A"), 20.0));
  admit({song(QStringLiteral("B"), 5.0, false), song(QStringLiteral("C"), 5.0, false)});
  if (c.paused) {
    loop->DoPause();
    ASSERT_TRUE(engine->IsPaused());
  }
  // The command's own prompt is answered; any further one would be refused.
  access.passwordsGranted = 1;
  control->stopButtonClick();

  // The fake grants prompts up to passwordsGranted, so a second prompt would be refused as well as
  // counted here.
  EXPECT_EQ(access.prompts, 1);
  EXPECT_TRUE(queue->Songs().isEmpty());
  EXPECT_FALSE(engine->IsPaused()) << "a paused song is resumed to be cut, never left paused";
  EXPECT_FALSE(start->State().songPlaying);
  // The play state and the start each keep a count of the seconds left; a stop has to clear both.
  EXPECT_EQ(start->State().remainingSeconds, 0);
  EXPECT_EQ(start->SecondsLeft(), 0);
  EXPECT_EQ(hintTitles(), QStringList{marked(QStringLiteral("No songs chosen!"))});
  EXPECT_EQ(screen.info, marked(QStringLiteral("No songs chosen!")));

  // Well past the cut, so the quiet after it is heard and not just assumed.
  advance(c.fadeSeconds * 1000 + 50);
  const std::vector<double> levels = envelope(output->takeCapture(), 0);
  // The levels are indexed by millisecond. A 2-second fade gives cutMs 2000 and quiet from 2010,
  // with 2050 ms played. A paused song with a 3-second fade must be quiet from 1 ms on, through
  // the whole time a fade would have taken.
  const int cutMs = c.paused || !c.fadeSeconds ? 1 : c.fadeSeconds * 1000;
  // Sound already handed to the output plays on for up to one 10 ms block; a
  // paused song has handed none, so it is cut at once, never faded on resuming.
  const int quietFromMs = c.paused ? cutMs : cutMs + 10;
  // Without this a capture that is too short would skip the loop below and pass unheard.
  ASSERT_GT(levels.size(), size_t(quietFromMs));
  for (size_t ms = quietFromMs; ms < levels.size(); ++ms) ASSERT_LT(levels[ms], 1e-4) << "at " << ms << " ms";
  if (c.fadeSeconds && !c.paused) {
    // The fade is linear in amplitude: 1000 ms into a 2-second fade, the 0.5 tone stands at about
    // 0.25.
    EXPECT_NEAR(levels[cutMs / 2], kAmplitude / 2, 0.05) << "half way down";
  }

  // The next tick finds nothing queued and hands over to the automatic choice.
  loop->PlaySteps();
  // The count includes the hint the stop itself showed: one from the stop and one from this tick.
  EXPECT_EQ(screen.hintsTitled(marked(QStringLiteral("No songs chosen!"))), 2)
      << "the automatic choice's idle hint follows the stop's";
}

// A paused song is tried with the fade off and on, since the fade setting must make no difference
// to it.
INSTANTIATE_TEST_SUITE_P(Table, PlayControlReset,
                         ::testing::Values(ResetCase{"PausedSongIsCutWithoutASecondPrompt", true, 0},
                                           ResetCase{"PausedSongIsCutWhateverTheFade", true, 3},
                                           ResetCase{"PlayingSongFadesOverTheFadeTime", false, 2},
                                           ResetCase{"PlayingSongWithoutFadeIsCut", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the reset above: it also asks for the password once and empties the queue,
// but leaves the song, its remaining time and the hints alone.
TEST_F(PlayControlTest, ClearQueueLetsTheSongPlayOn) {
  play(song(QStringLiteral("A"), 20.0));
  admit({song(QStringLiteral("B"), 5.0, false)});
  // Taken before the command and compared after it. No tick runs in between, so any change would
  // be the command's doing.
  const int remaining = start->State().remainingSeconds;
  control->clearButtonClick();
  EXPECT_TRUE(queue->Songs().isEmpty());
  EXPECT_EQ(access.prompts, 1);
  const auto [left, right] = listen(500);
  EXPECT_NEAR(left, kAmplitude, 0.01);
  EXPECT_TRUE(start->State().songPlaying);
  EXPECT_EQ(start->State().remainingSeconds, remaining);
  EXPECT_TRUE(screen.hints.isEmpty());
}

// Commands whose conditions do not hold leave the song playing and the queue as it was.
struct Conditions {
  // References into the running fixture, so what a case arranges changes the test's real state;
  // they must not outlive that test.
  PlayState& state;
  bool& secondTimerOn;
  int& passwordsGranted;
};

struct NothingCase {
  const char* name;
  // The table is built before any fixture exists, so its lambdas cannot capture one. They are
  // handed the conditions and the command objects when the test runs.
  std::function<void(Conditions&)> arrange;
  std::function<void(PlayControl&, PlayLoop&)> command;
};

class PlayControlNothing : public PlayControlTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(PlayControlNothing, SongAndQueueStay) {
  const NothingCase& c = GetParam();
  play(song(QStringLiteral("A"), 20.0));
  admit({song(QStringLiteral("B"), 5.0, false)});
  Conditions conditions{start->State(), ticks.secondTimerOn, access.passwordsGranted};
  // Arranged after the song has started and B is queued, so that neither step can overwrite the
  // condition.
  c.arrange(conditions);
  // What the start showed is not the command's doing.
  screen.pauseCaption.clear();
  // Cleared so that the emptiness checks below speak for the command alone.
  screen.hints.clear();
  c.command(*control, *loop);
  EXPECT_EQ(queue->Songs().size(), 1);
  EXPECT_FALSE(engine->IsPaused());
  EXPECT_TRUE(screen.pauseCaption.isEmpty());
  EXPECT_TRUE(screen.hints.isEmpty());
  const auto [left, right] = listen(500);
  EXPECT_NEAR(left, kAmplitude, 0.01);
  EXPECT_TRUE(start->State().songPlaying);
}

// Each case breaks one condition of an otherwise working setup. With passwordsGranted at 0 the
// very first prompt is refused, because 1 <= 0 is false.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayControlNothing,
    ::testing::Values(NothingCase{"PauseWithNothingLeftAndNoRadio",
                                  [](Conditions& c) { c.state.remainingSeconds = 0; },
                                  [](PlayControl&, PlayLoop& loop) { loop.pauseButtonClick(); }},
                      NothingCase{"ResetWhileTheTickIsHeld", [](Conditions& c) { c.secondTimerOn = false; },
                                  [](PlayControl& control, PlayLoop&) { control.stopButtonClick(); }},
                      NothingCase{"ResetWithTheWrongPassword", [](Conditions& c) { c.passwordsGranted = 0; },
                                  [](PlayControl& control, PlayLoop&) { control.stopButtonClick(); }},
                      NothingCase{"ClearWithTheWrongPassword", [](Conditions& c) { c.passwordsGranted = 0; },
                                  [](PlayControl& control, PlayLoop&) { control.clearButtonClick(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The video player's events -------------------------------------------------------------------

struct VideoCase {
  const char* name;
  bool startFullScreen;  // "____Start videos in full screen"
  bool fullScreenBeforePause;
  bool pause;
  bool expectedFullScreen;
  int expectedState;
};

class PlayControlVideo : public PlayControlTest, public ::testing::WithParamInterface<VideoCase> {};

// Wires the player's events to the control's handlers and then drives the player, so the control's
// reactions are checked through the state they leave the player in.
TEST_P(PlayControlVideo, FollowsThePlayersEvents) {
  const VideoCase& c = GetParam();
  // Both connections have to stand before setURL, because opening the clip is what raises the
  // first events.
  QObject::connect(&player, &MediaPlayerControl::OnOpenStateChange,
                   [this](int state) { control->WMPOpenStateChange(state); });
  QObject::connect(&player, &MediaPlayerControl::OnPlayStateChange,
                   [this](int state) { control->WMPPlayStateChange(state); });
  OptionFlags::setProperty(OptionCaption::kStartVideosInFullScreen, c.startFullScreen, true);
  player.setURL(QStringLiteral("/videos/clip.mkv"));
  EXPECT_EQ(player.fullScreen(), c.startFullScreen) << "on opening (13)";
  if (c.pause) {
    // Set explicitly, since opening may have left the player in either mode, and the reaction to a
    // pause depends on the mode it happens in.
    player.setFullScreen(c.fullScreenBeforePause);
    player.pause();
  }
  EXPECT_EQ(player.fullScreen(), c.expectedFullScreen);
  EXPECT_EQ(player.playState(), c.expectedState);
}

// The third case pauses in full screen: the handler leaves full screen and sets the clip playing
// again. The fourth pauses in a window, where the pause stands.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayControlVideo,
    ::testing::Values(
        VideoCase{"OpenedWithFullScreenOn", true, false, false, true, MediaPlayerControl::kPlaying},
        VideoCase{"OpenedWithFullScreenOff", false, false, false, false, MediaPlayerControl::kPlaying},
        VideoCase{"FullScreenPausedLeavesAndPlaysOn", true, true, true, false, MediaPlayerControl::kPlaying},
        VideoCase{"WindowedPausedStaysPaused", false, false, true, false, MediaPlayerControl::kPaused}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Pre-listen --------------------------------------------------------------------------------

// Playback on device 1, the pre-listen on device 2, both captured.
class PlayControlPreview : public PlayControlTest {
 protected:
  void SetUp() override {
    // The factory goes in before the base SetUp, so that the outputs opened there already come
    // from it. TearDown goes the other way round: base first, then the factory.
    AudioLibrary::setOutputBackendFactory(std::make_shared<ScriptedOutputs>());
    PlayControlTest::SetUp();
    // The call reports the device it ended up with, so anything but 2 means the pre-listen would
    // not be heard where this test listens.
    ASSERT_EQ(engine->SetPreviewDevice(2), 2);
    preview = AudioLibrary::nullOutput(2);
    // Checked with ASSERT because the next line uses the pointer. The fixture just borrows this
    // output and does not delete it.
    ASSERT_NE(preview, nullptr);
    preview->setCapture(true);
    // The stream volume is part of the equaliser's work: with the switch off the engine plays plain.
    values.SetEqualizerOn(true);
  }
  void TearDown() override {
    PlayControlTest::TearDown();
    AudioLibrary::setOutputBackendFactory(nullptr);
  }
  NullOutputBackend* preview = nullptr;
};

TEST_F(PlayControlPreview, HeardOnThePreviewDeviceOnlyAndFreedOnStop) {
  // At half volume the 0.5 tone is expected at 0.25.
  values.SetPosition(AudioValues::Playback, 50);
  control->StartSongPreview(song(QStringLiteral("P"), 5.0));
  ASSERT_NE(engine->GetPreviewStream(), 0u);
  // listen() advances the one device it is given, so each device's sound is captured and judged
  // separately.
  auto [left, right] = listen(100, preview);
  EXPECT_NEAR(left, kAmplitude * 0.5, 0.01) << "at the playback volume of a guest's pick";
  EXPECT_EQ(right, 0.0);
  EXPECT_EQ(listen(100), std::make_pair(0.0, 0.0)) << "nothing on the playback device";

  // A second pre-listen replaces the first.
  control->StartSongPreview(song(QStringLiteral("Q"), 5.0, false));
  // Q sounds in the right channel only, so an exact zero on the left proves that P was replaced
  // and not mixed with it.
  std::tie(left, right) = listen(100, preview);
  EXPECT_EQ(left, 0.0);
  EXPECT_NEAR(right, kAmplitude * 0.5, 0.01);

  control->StopSongPreview();
  EXPECT_EQ(engine->GetPreviewStream(), 0u);
  EXPECT_EQ(listen(100, preview), std::make_pair(0.0, 0.0));
  control->StopSongPreview();  // harmless when none plays
}

// --- Gestures ----------------------------------------------------------------------------------

QList<QPointF> stroke(const QList<QPointF>& corners) {
  // Draws straight lines through the corners with 40 points to a side, leaving out the repeated
  // corner: a swipe of two corners gives 41 points 5 pixels apart, the closed square 161. Needs at
  // least one corner, because first() is taken unchecked.
  QList<QPointF> points{corners.first()};
  for (qsizetype i = 1; i < corners.size(); ++i)
    for (int s = 1; s <= 40; ++s) points << corners[i - 1] + (corners[i] - corners[i - 1]) * (s / 40.0);
  return points;
}

QList<QPointF> circleStroke() {
  QList<QPointF> points;
  // Steps of 5 degrees; the 73rd point, at 360 degrees, closes the circle where it began, at (190,
  // 120).
  for (int i = 0; i <= 72; ++i) {
    const double a = i * 5.0 * 3.14159265358979 / 180.0;
    points << QPointF(120 + 70 * std::cos(a), 120 + 70 * std::sin(a));
  }
  return points;
}

enum class Effect { NextSong, Paused, PreviousSong, PlayNow, QueueCleared, Unhandled };

struct GestureCase {
  const char* name;
  // The raw stroke, so the test runs the recogniser as well as the command bound to its result.
  QList<QPointF> points;
  Effect effect;
};

class PlayControlGesture : public PlayControlTest, public ::testing::WithParamInterface<GestureCase> {};

// A plays and B waits in the queue. Every effect is checked in every case, so a stroke that also
// ran another command would fail.
TEST_P(PlayControlGesture, StrokeRunsItsCommand) {
  const GestureCase& c = GetParam();
  play(song(QStringLiteral("A"), 20.0));
  TSongPtr next = song(QStringLiteral("B"), 5.0, false);
  admit({next});
  // Drops what starting A and queuing B logged, so the lines found below come from the gesture.
  Log::memory().clear();
  const bool handled = control->QueueGesture(StrokeGesture::Recognize(c.points));
  EXPECT_EQ(handled, c.effect != Effect::Unhandled);
  const QString log = Log::memory().toText();
  // The previous-song and play-now commands are told apart by their log lines.
  EXPECT_EQ(log.contains(QStringLiteral("Play Previous song called")), c.effect == Effect::PreviousSong);
  EXPECT_EQ(log.contains(QStringLiteral("PlayNowClick")), c.effect == Effect::PlayNow);
  EXPECT_EQ(engine->IsPaused(), c.effect == Effect::Paused);
  // Checked before the tick: even the swipe to the next song must still have B queued here,
  // because the tick is what takes it.
  EXPECT_EQ(queue->Songs().isEmpty(), c.effect == Effect::QueueCleared);
  EXPECT_EQ(Log::memory().toText().contains(QStringLiteral("Unhandled gesture: GestureID=27")),
            c.effect == Effect::Unhandled);
  // Lets a command that only prepared a change take effect: after the swipe this tick starts B.
  loop->PlaySteps();
  const auto [left, right] = listen(100);
  if (c.effect == Effect::NextSong) {
    EXPECT_EQ(start->CurrentSong(), next);
    EXPECT_NEAR(right, kAmplitude, 0.01);
  } else if (c.effect == Effect::PreviousSong) {
    // A, the newest pick and the only one, plays again: stopped now, at the front for the next tick.
    ASSERT_FALSE(queue->Songs().isEmpty());
    EXPECT_EQ(queue->Songs().first()->GetTitle(), QStringLiteral("A"));
  } else {
    // Pause, play now, clear and the unhandled circle all leave A as the current song; it is
    // silent when paused and at full level otherwise.
    EXPECT_EQ(start->CurrentSong()->GetTitle(), QStringLiteral("A"));
    EXPECT_NEAR(left, c.effect == Effect::Paused ? 0.0 : kAmplitude, 0.01);
  }
}

// Corner coordinates run right and down, so {160, 30}, {60, 100}, {160, 170} is a chevron pointing
// left. The circle is recognised but has no command, so it ends in the log as unhandled.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayControlGesture,
    ::testing::Values(
        GestureCase{"SwipeRightPlaysNext", stroke({{20, 60}, {220, 60}}), Effect::NextSong},
        GestureCase{"SquarePauses", stroke({{40, 40}, {160, 40}, {160, 160}, {40, 160}, {40, 40}}),
                    Effect::Paused},
        GestureCase{"ChevronLeftPlaysThePreviousSong", stroke({{160, 30}, {60, 100}, {160, 170}}),
                    Effect::PreviousSong},
        GestureCase{"ChevronRightPlaysNow", stroke({{60, 30}, {160, 100}, {60, 170}}), Effect::PlayNow},
        GestureCase{"ResetClearsTheQueueOnly", stroke({{30, 30}, {170, 30}, {30, 150}, {170, 150}}),
                    Effect::QueueCleared},
        GestureCase{"CircleIsLoggedAsUnhandled", circleStroke(), Effect::Unhandled}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
