// The play commands the loop uses, against scripted seams: how long the stopped song fades, when
// next refuses, and that a paused song is resumed without the password prompt.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "playback/PlayLoop.h"

namespace {

struct StopCase {
  const char* name;
  bool songPlaying;
  bool paused;
  bool hasSong;
  bool karaoke;
  bool closing;
  bool passwordOk;
  std::vector<int> fades;  // the fade-outs asked of the engine; none: nothing stopped
  int prompts;
};

class PlayLoopNext : public ::testing::TestWithParam<StopCase> {};

TEST_P(PlayLoopNext, FadesByState) {
  const StopCase& c = GetParam();
  PlayState state;
  state.songPlaying = c.songPlaying;
  state.remainingSeconds = 120;
  state.currentDuration = 200;
  bool paused = c.paused;
  std::vector<int> fades;
  int prompts = 0;
  int resumes = 0;
  TSongPtr song;
  QTemporaryDir folder;
  if (c.hasSong) {
    // A karaoke song is an audio file with its graphics file beside it.
    for (const char* name : {"s.mp3", c.karaoke ? "s.cdg" : nullptr}) {
      if (!name) continue;
      QFile file(folder.filePath(QString::fromLatin1(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    song = std::make_shared<TSong>(QStringLiteral("S"), QStringLiteral("A"), QString(),
                                   folder.filePath(QStringLiteral("s.mp3")), QString(), QString(), QString(),
                                   QStringLiteral("Pop"), 200, 3);
    ASSERT_EQ(song->HasCdg(), c.karaoke);
  }
  PlayLoop::Hooks hooks;
  hooks.currentSong = [&] { return song; };
  hooks.isPaused = [&] { return paused; };
  hooks.resumeAudio = [&] {
    ++resumes;
    paused = false;
    return true;
  };
  hooks.fadeOutSong = [&](int ms) { fades.push_back(ms); };
  hooks.fadeValue = [] { return 6000; };
  hooks.applicationClosing = [&] { return c.closing; };
  hooks.checkShortcutPassword = [&] {
    ++prompts;
    return c.passwordOk;
  };
  PlayLoop loop(state, hooks);
  loop.nextButtonClick();
  EXPECT_EQ(fades, c.fades);
  EXPECT_EQ(prompts, c.prompts);
  EXPECT_EQ(resumes, c.paused && !c.fades.empty() ? 1 : 0);
  if (!c.fades.empty()) {
    EXPECT_EQ(state.remainingSeconds, 0) << "the next tick starts the next song";
    EXPECT_EQ(state.currentDuration, 0);
    EXPECT_FALSE(paused);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayLoopNext,
    ::testing::Values(
        StopCase{"PlayingFadesOverTheFadeTime", true, false, true, false, false, true, {6000}, 1},
        StopCase{"PausedIsResumedThenCut", false, true, true, false, false, true, {1}, 1},
        StopCase{"KaraokeIsCut", true, false, true, true, false, true, {1}, 1},
        StopCase{"NoCurrentSongIsCut", true, false, false, false, false, true, {1}, 1},
        StopCase{"ClosingFadesOneSecondWithoutAsking", true, false, true, false, true, false, {1000}, 0},
        StopCase{"RefusedPasswordStopsNothing", true, false, true, false, false, false, {}, 1},
        StopCase{"NothingPlayingStopsNothing", false, false, true, false, false, true, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
