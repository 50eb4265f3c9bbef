// The play loop on the "No sound" device with a virtual clock: the cross-fade, overlap and gap as
// heard in the captured output, the song played at once, and what keeps the next song back.

#include "playback/PlayLoop.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <map>
#include <memory>

#include "core/LibraryScanMode.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "platform/log/Log.h"
#include "platform/video/VideoPlayer.h"
#include "playback/AudioValues.h"
#include "playback/SongStart.h"
#include "tests/platform/video/support/VideoFixtures.h"
#include "tests/playback/PlayControlFixture.h"

namespace {

constexpr double kAmplitude = 0.5;

class PlayLoopTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    options = std::make_unique<TOptionListModel>(QStringList{OptionCaption::kFadeBetweenSongs});
    options->TranslateRows([](const QString& text) { return text; });
    // The loop itself never asks for the password: any prompt is refused and counted.
    access.passwordsGranted = 0;
  }

  void setFade(bool on, int fadeSeconds, int overlapSeconds) {
    OptionFlags::setProperty(OptionCaption::kFadeBetweenSongs, on, true);
    values.SetPosition(AudioValues::FadeTime, fadeSeconds);
    values.SetPosition(AudioValues::Overlap, -overlapSeconds);
    values.SetPosition(AudioValues::Playback, AudioValues::Maximum(AudioValues::Playback));
    values.SetPosition(AudioValues::RandomPlayback, AudioValues::Maximum(AudioValues::RandomPlayback));
    values.SetEqualizerOn(false);
    values.SetNormalizerOn(false);
  }

  TSongPtr song(const QString& name, double left, double right, bool random = false) {
    return LoopTestSong(name, writeSong(name + QStringLiteral(".wav"), 20.0, left, right), 20, random);
  }

  // The times the automatic choice was asked for a song: with nothing to choose it shows its idle
  // hint once per silence.
  int randomAsked() const { return screen.hintsTitled(marked(QStringLiteral("No songs chosen!"))); }

  std::unique_ptr<TOptionListModel> options;
};

// A ramp of one channel: where its line through the 10 % and 90 % crossings starts and how long
// it lasts; the level is relative to the tone's full peak.
struct Ramp {
  double startMs = -1;
  double lengthMs = -1;
};

Ramp measureRamp(const std::vector<double>& levels, double full, bool falling, int fromMs, double first,
                 double second) {
  // Least squares over the run of levels between the two fractions, from where it enters.
  const double lo = std::min(first, second);
  const double hi = std::max(first, second);
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  bool entered = false;
  for (size_t ms = fromMs; ms < levels.size(); ++ms) {
    const double y = levels[ms] / full;
    const bool inside = y > lo && y < hi;
    if (!inside) {
      if (entered && n >= 10) break;
      entered = false;
      n = sx = sy = sxx = sxy = 0;
      continue;
    }
    entered = true;
    n += 1;
    sx += ms;
    sy += y;
    sxx += double(ms) * ms;
    sxy += ms * y;
  }
  if (n < 10) return {};
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  const double intercept = (sy - slope * sx) / n;
  const double startLevel = falling ? 1.0 : 0.0;
  return {(startLevel - intercept) / slope, 1.0 / std::abs(slope)};
}

// How close a start or a ramp's length must be to the tick and the fade time asked for.
constexpr double kAccuracyMs = 10.0;

struct CrossFadeCase {
  const char* name;
  bool fadeOn;
  int fadeSeconds;
  int overlapSeconds;
  bool bChosenByPlayer;
  bool stepFifteenToSeventeen;
  bool pauseAt16500;
  int aFadeStartMs;  // -1: A plays at full level to its end
  int aFadeMs;
  int bStartMs;
  int bFadeInMs;  // 0: full level at once
  const char* logLine;
};

class PlayLoopCrossFade : public PlayLoopTest, public ::testing::WithParamInterface<CrossFadeCase> {};

TEST_P(PlayLoopCrossFade, HeardInTheOutput) {
  const CrossFadeCase& c = GetParam();
  setFade(c.fadeOn, c.fadeSeconds, c.overlapSeconds);
  Log::memory().clear();
  admit({song(QStringLiteral("A"), kAmplitude, 0.0), song(QStringLiteral("B"), 0.0, kAmplitude, c.bChosenByPlayer)});
  // Sound already handed to the output cannot change: a tick's effect is heard from the end of
  // what was rendered when it ran.
  std::vector<float> heard;
  std::map<int, int> heardAtTick;
  auto keep = [&] {
    const std::vector<float> more = output->takeCapture();
    heard.insert(heard.end(), more.begin(), more.end());
  };
  auto tick = [&](int t) {
    keep();
    heardAtTick[t] = static_cast<int>(heard.size() / 2 * 1000 / kRate);
    loop->PlaySteps();
  };
  tick(0);  // starts A
  int t = 0;
  while (t < 30000) {
    int step = 1000;
    if (c.stepFifteenToSeventeen && t == 15000) step = 2000;
    if (c.pauseAt16500 && t == 16000) {
      advance(500);
      keep();
      heardAtTick[16500] = static_cast<int>(heard.size() / 2 * 1000 / kRate);
      loop->pauseButtonClick();  // refused by the password: still plays
      loop->DoPause();
      ASSERT_TRUE(engine->IsPaused());
      advance(500);
      t = 17000;
      tick(t);
      continue;
    }
    advance(step);
    t += step;
    tick(t);
  }
  keep();
  const std::vector<double> left = envelope(heard, 0);
  const std::vector<double> right = envelope(heard, 1);
  const double full = left.at(heardAtTick[5000]);
  ASSERT_GT(full, 0.1);
  auto at = [&](int tickMs) { return heardAtTick.at(tickMs); };
  // Every change is heard from its tick: the mixer renders what the engine was told up to then.
  if (c.bFadeInMs == 0) {
    const int bHeard = crossingMs(right, 0.001, false);
    EXPECT_GE(bHeard, at(c.bStartMs)) << "B starts at its tick";
    EXPECT_LE(bHeard, at(c.bStartMs) + kAccuracyMs) << "B starts at its tick";
    EXPECT_GT(right[bHeard + 10] / full, 0.95) << "B at full level at once";
  } else {
    const Ramp bRamp = measureRamp(right, full, false, at(1000), 0.1, 0.9);
    EXPECT_NEAR(bRamp.startMs, at(c.bStartMs), kAccuracyMs) << "B fades in from its tick";
    EXPECT_NEAR(bRamp.lengthMs, c.bFadeInMs, kAccuracyMs);
  }
  if (c.aFadeStartMs < 0) {
    EXPECT_GT(left[at(19000) + 900] / full, 0.95) << "A at full level near its end";
  } else if (c.pauseAt16500) {
    EXPECT_FALSE(engine->IsPaused());
    int heardAfterPause = 0;
    for (size_t ms = at(16500) + 1; ms < left.size(); ++ms) heardAfterPause += left[ms] / full > 0.05;
    // Resumed at the tick and cut over 1 ms: A is not heard again.
    EXPECT_LE(heardAfterPause, 1);
  } else {
    // A ends at its 20th second, before a long ramp reaches 10 %.
    const Ramp ramp = measureRamp(left, full, true, at(1000), 0.9, 0.5);
    EXPECT_NEAR(ramp.startMs, at(c.aFadeStartMs), kAccuracyMs) << "A fades out from its tick";
    EXPECT_NEAR(ramp.lengthMs, c.aFadeMs, kAccuracyMs);
  }
  if (*c.logLine) {
    EXPECT_TRUE(Log::memory().toText().contains(QString::fromUtf8(c.logLine))) << c.logLine;
  }
  EXPECT_EQ(access.prompts, c.pauseAt16500 ? 1 : 0) << "the loop itself never asks for the password";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayLoopCrossFade,
    ::testing::Values(
        CrossFadeCase{"Fade4Overlap4", true, 4, 4, false, false, false, 17000, 4000, 17000, 4000, ""},
        CrossFadeCase{"Fade6Overlap2", true, 6, 2, false, false, false, 15000, 6000, 19000, 6000, ""},
        CrossFadeCase{"Fade2Overlap5", true, 2, 5, false, false, false, 16000, 5000, 16000, 2000,
                      "Overlap > fade"},
        CrossFadeCase{"Fade4Gap3", true, 4, -3, false, false, false, 17000, 4000, 24000, 0,
                      "Adding overlapTime gap before next song startes"},
        CrossFadeCase{"FadeOff", false, 4, 4, false, false, false, -1, 0, 21000, 0, ""},
        CrossFadeCase{"NextChosenByPlayer", true, 4, 4, true, false, false, -1, 0, 21000, 0,
                      "No fade or overlap - nextSongType != prevSongType"},
        CrossFadeCase{"SkippedSecond", true, 4, 4, false, true, false, 18000, 4000, 18000, 4000, ""},
        CrossFadeCase{"PausedAtFadePoint", true, 4, 4, false, false, true, 17000, 1, 17000, 4000,
                      "Stopping paused song"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayLoopTest, PlayRightAwayQueuesAnExistingSongAndRefusesAMissingOne) {
  setFade(true, 4, 4);
  Log::memory().clear();
  TSongPtr a = song(QStringLiteral("A"), kAmplitude, 0.0);
  admit({a});
  loop->PlaySteps();
  ASSERT_EQ(start->CurrentSong(), a);
  advance(1000);

  TSongPtr missing = std::make_shared<TSong>(QStringLiteral("Gone"), QStringLiteral("Artist"), QString(),
                                             folder.filePath(QStringLiteral("gone.mp3")), QString(),
                                             QString(), QString(), QStringLiteral("Pop"), 20, 3);
  missing->SetRandomSong(true);
  start->State().playRightAwaySong = missing;
  loop->PlaySteps();
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Not playing song right away - File missing")));
  EXPECT_TRUE(queue->Songs().isEmpty());
  EXPECT_FALSE(start->State().playRightAwaySong);
  EXPECT_EQ(start->CurrentSong(), a) << "A plays on";

  TSongPtr now = song(QStringLiteral("Now"), 0.0, kAmplitude, true);
  start->State().playRightAwaySong = now;
  advance(1000);
  loop->PlaySteps();
  EXPECT_FALSE(now->IsRandomSong()) << "played at once counts as a guest's song";
  ASSERT_EQ(queue->Songs().size(), 1);
  EXPECT_EQ(queue->Songs().first(), now);
  EXPECT_EQ(start->State().remainingSeconds, 0);
  advance(1000);
  loop->PlaySteps();
  EXPECT_EQ(start->CurrentSong(), now) << "the next tick starts it";
  advance(4000);
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("Playing song right away")), 1);
  const std::vector<double> left = envelope(output->takeCapture(), 0);
  const Ramp ramp = measureRamp(left, left.at(1000), true, 0, 0.9, 0.1);
  EXPECT_NEAR(ramp.startMs, 2000, kAccuracyMs) << "from the tick";
  EXPECT_NEAR(ramp.lengthMs, 4000, kAccuracyMs);
}

struct HeldBackCase {
  const char* name;
  int pending;
  int scanMode;
};

class PlayLoopHeldBack : public PlayLoopTest, public ::testing::WithParamInterface<HeldBackCase> {};

TEST_P(PlayLoopHeldBack, NothingStartsAndTheAutomaticChoiceIsNotAsked) {
  const int pending = GetParam().pending;
  const int scanMode = GetParam().scanMode;
  // A pick waits for its scan while no scanner runs.
  for (int i = 0; i < pending; ++i) pick({song(QStringLiteral("P%1").arg(i), kAmplitude, 0.0)});
  LibraryScanMode.store(scanMode);
  if (scanMode) admit({song(QStringLiteral("A"), kAmplitude, 0.0)});
  for (int i = 0; i < 3; ++i) {
    loop->PlaySteps();
    advance(1000);
  }
  EXPECT_FALSE(start->CurrentSong());
  EXPECT_EQ(randomAsked(), 0);
  EXPECT_EQ(queue->Songs().size(), scanMode ? 1 : 0);
  if (pending) clearQueue();
  LibraryScanMode.store(0);
  loop->PlaySteps();
  EXPECT_EQ(randomAsked() + (start->CurrentSong() ? 1 : 0), 1) << "starts once released";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayLoopHeldBack,
                         ::testing::Values(HeldBackCase{"PickStillPending", 1, 0},
                                           HeldBackCase{"LibraryScan", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(PlayLoopTest, VideoCountsItsPositionAndItsEndStartsTheNextSong) {
  setFade(true, 4, 4);
  Log::memory().clear();
  TSongPtr video = std::make_shared<TSong>(QStringLiteral("Clip"), QStringLiteral("Artist"), QString(),
                                           folder.filePath(QStringLiteral("clip.mp4")), QString(), QString(),
                                           QString(), QStringLiteral("Pop"), 3, 3);
  ASSERT_TRUE(video->IsVideo());
  TSongPtr next = song(QStringLiteral("B"), 0.0, kAmplitude);
  admit({video, next});
  // The window's tick: the play steps run only while no video plays.
  auto tick = [this] {
    if (loop->CheckVideoState()) loop->PlaySteps();
  };
  tick();
  ASSERT_EQ(start->CurrentSong(), video);
  for (double position : {0.4, 1.7, 2.9}) {
    player.setPosition(position);
    tick();
    EXPECT_EQ(start->State().remainingSeconds, static_cast<int>(position));
    EXPECT_EQ(start->CurrentSong(), video);
  }
  player.finish();
  tick();
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Video Stopped")));
  EXPECT_FALSE(start->CurrentSong());
  EXPECT_EQ(start->State().remainingSeconds, 0);
  tick();
  EXPECT_EQ(start->CurrentSong(), next);
}

}  // namespace

namespace {

// A full-screen video leaves full screen when it stops, by itself or by a skip, so no black
// window stays over the player.
TEST_F(PlayLoopTest, AStoppedVideoLeavesFullScreen) {
  struct Case {
    const char* name;
    bool skipped;
  };
  for (const Case c : {Case{"ended", false}, Case{"skipped", true}}) {
    SCOPED_TRACE(c.name);
    TSongPtr video = std::make_shared<TSong>(QStringLiteral("Clip"), QStringLiteral("Artist"), QString(),
                                             folder.filePath(QStringLiteral("clip.mp4")), QString(),
                                             QString(), QString(), QStringLiteral("Pop"), 3, 3);
    admit({video});
    auto tick = [this] {
      if (loop->CheckVideoState()) loop->PlaySteps();
    };
    tick();
    ASSERT_EQ(start->CurrentSong(), video);
    player.setFullScreen(true);
    if (c.skipped) {
      loop->StopCurrentSong();
    } else {
      player.finish();
    }
    tick();
    EXPECT_FALSE(player.fullScreen());
    if (!c.skipped) EXPECT_FALSE(start->CurrentSong());
  }
}

// A real player on the engine's device and clock: a generated 3-second video.
TEST_F(PlayLoopTest, AGeneratedVideoCountsItsPositionAndItsEndStartsTheNextSong) {
  VideoFixtures::Video clip;
  clip.colours = {Qt::red, Qt::green, Qt::blue, Qt::white, Qt::red, Qt::green};
  const QString path = VideoFixtures::write(folder.path(), QStringLiteral("clip.mkv"), clip);
  ASSERT_FALSE(path.isEmpty());
  VideoPlayer real;
  real.setUiMode(QStringLiteral("none"));
  videoPlayer = &real;
  makePlayer();
  setFade(true, 4, 4);
  Log::memory().clear();
  TSongPtr video = std::make_shared<TSong>(QStringLiteral("Clip"), QStringLiteral("Artist"), QString(), path,
                                           QString(), QString(), QString(), QStringLiteral("Pop"), 3, 3);
  ASSERT_TRUE(video->IsVideo());
  TSongPtr next = song(QStringLiteral("B"), 0.0, kAmplitude);
  admit({video, next});
  auto tick = [this] {
    if (loop->CheckVideoState()) loop->PlaySteps();
  };
  tick();
  ASSERT_EQ(start->CurrentSong(), video);
  ASSERT_EQ(real.playState(), MediaPlayerControl::kPlaying);
  advance(500);
  for (int second : {0, 1, 2}) {
    tick();
    EXPECT_EQ(start->State().remainingSeconds, second) << "at " << second << ".5 s";
    EXPECT_EQ(start->CurrentSong(), video);
    advance(1000);
  }
  // 3.5 s: the video ended half a second ago.
  tick();
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Video Stopped")));
  EXPECT_FALSE(start->CurrentSong());
  EXPECT_EQ(start->State().remainingSeconds, 0);
  tick();
  EXPECT_EQ(start->CurrentSong(), next);
  playback.reset();
}

}  // namespace
