// The scripted player of the play-loop and main-window tests must answer like the real one: the
// same commands give the same events and states from both.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/audio/AudioLibrary.h"
#include "platform/video/VideoPlayer.h"
#include "tests/platform/audio/support/NoSoundDeviceTest.h"
#include "tests/platform/video/support/VideoFixtures.h"
#include "tests/support/ScriptedMediaPlayer.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Each step's name, the events it raised and the state read after it.
QStringList runCommands(MediaPlayerControl& player, const QString& playable, const QString& unplayable) {
  QStringList trace;
  // Events are written to the trace while the command runs, so they stand between the step's name
  // and its state. A successful start on the real player reads "start", "open 13", "play 3",
  // "state 3".
  QObject::connect(&player, &MediaPlayerControl::OnOpenStateChange,
                   [&](int state) { trace << QStringLiteral("open %1").arg(state); });
  QObject::connect(&player, &MediaPlayerControl::OnPlayStateChange,
                   [&](int state) { trace << QStringLiteral("play %1").arg(state); });
  const auto step = [&](const char* name, const std::function<void()>& command) {
    trace << QString::fromLatin1(name);
    command();
    trace << QStringLiteral("state %1").arg(player.playState());
  };
  // Each step starts from the state the one before left, so the order is part of the test. The
  // repeated pause and stop show whether a command without effect still raises an event. The
  // virtual clock is not advanced, so the video cannot reach its end in between.
  step("start", [&] { player.setURL(playable); });
  step("pause", [&] { player.controls().pause(); });
  step("pause again", [&] { player.controls().pause(); });
  step("play", [&] { player.controls().play(); });
  step("new file", [&] { player.setURL(playable); });
  step("stop", [&] { player.controls().stop(); });
  step("stop again", [&] { player.controls().stop(); });
  step("play after stop", [&] { player.controls().play(); });
  step("unplayable", [&] { player.setURL(unplayable); });
  return trace;
}

using MediaPlayerContract = NoSoundDeviceTest;

TEST_F(MediaPlayerContract, TheScriptedPlayerAnswersLikeTheRealOne) {
  ScopedDataDir data;
  QTemporaryDir dir;
  VideoFixtures::Video short_;
  short_.colours = {Qt::red};
  const QString playable = VideoFixtures::write(dir.path(), QStringLiteral("v.mkv"), short_);
  ASSERT_FALSE(playable.isEmpty());
  const QString unplayable = dir.filePath(QStringLiteral("missing.mkv"));

  VideoPlayer real;
  // The real player's trace is the expectation, so a change in its behaviour makes this test fail
  // until the scripted one follows.
  const QStringList expected = runCommands(real, playable, unplayable);
  ScriptedMediaPlayer scripted;
  // The real player finds out by itself that the file is missing; the scripted one has to be told
  // which path to refuse.
  scripted.unplayable << unplayable;
  EXPECT_EQ(runCommands(scripted, playable, unplayable), expected);
}

}  // namespace
