/*
 * Plays generated songs through TAudioHandler and checks its main channel, its construction and
 * its choice of devices. Tests move the virtual clock with advance() and compare three things: the
 * engine's getters, the captured output and the library's count of live channels. Taking the
 * capture also empties it, so many tests take it once and drop it just before the step they
 * measure. TwoDevices replaces the fixture's set-up with a scripted pair of devices, so that moves
 * between them can be tested; its tests call open() before they play.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/log/Log.h"
#include "tests/playback/AudioEngineFixture.h"
#include "tests/playback/ScriptedOutputs.h"

namespace {

using MainChannel = AudioEngineTest;

TEST_F(MainChannel, SongPlaysAndItsTimeLeftCountsDown) {
  const QString song = writeSong("song.wav", 3.0, 0.5, 0.5);
  EXPECT_EQ(engine->PlaySong(song, kFlat, 3000), 3);
  EXPECT_TRUE(engine->IsSomethingPlaying());
  // Time left is in whole seconds, rounded down: 3 at the start and, after 1.5 s of the 3 s song,
  // 1.
  EXPECT_EQ(engine->GetTimeLeft(), 3);
  advance(1500);
  EXPECT_EQ(engine->GetTimeLeft(), 1);
  // The tolerance is just over one 10 ms block, the step in which sound is mixed.
  EXPECT_NEAR(engine->GetPositionSeconds(), 1.5, 0.011);
  // Nothing was playing before, so the song starts at full level at once.
  EXPECT_NEAR(peakOf(output->takeCapture()), 0.5, 0.005);
  // 3.5 s have now passed, half a second beyond the end of the song.
  advance(2000);
  // It freed itself at its end: nothing stale is left playing.
  EXPECT_FALSE(engine->IsSomethingPlaying());
  EXPECT_EQ(engine->GetMainStream(), 0u);
  EXPECT_EQ(engine->GetTimeLeft(), 0);
  EXPECT_EQ(engine->GetLengthBytes(), -1) << "no song: the length is unknown, not a huge count";
}

TEST_F(MainChannel, CrossFadeOverlapsTheOldAndTheNewSongLinearly) {
  // The old song sounds on the left only, the new one on the right only.
  const QString oldSong = writeSong("old.wav", 10.0, 0.5, 0.0);
  const QString newSong = writeSong("new.wav", 10.0, 0.0, 0.5);
  ASSERT_EQ(engine->PlaySong(oldSong, kFlat, 3000), 10);
  advance(1000);
  // Drops the second played so far, so that millisecond 0 of both envelopes is the start of the
  // fade.
  output->takeCapture();
  // The fade-out comes before PlaySong(): the old song moves to the fade-out stream and goes on
  // sounding while the new one takes the main channel and rises.
  engine->FadeOutSong(3000);
  ASSERT_EQ(engine->PlaySong(newSong, kFlat, 3000), 10);
  advance(3500);
  const std::vector<float> capture = output->takeCapture();
  const std::vector<double> falling = envelope(capture, 0);
  const std::vector<double> rising = envelope(capture, 1);
  for (double share : {0.25, 0.5, 0.75}) {
    SCOPED_TRACE(share);
    const int expectedMs = static_cast<int>(share * 3000);
    // For a share of 0.25 the old song must fall through 0.375 and the new one rise through 0.125,
    // both at 750 ms.
    EXPECT_NEAR(crossingMs(falling, 0.5 * (1.0 - share), true), expectedMs, 20);
    EXPECT_NEAR(crossingMs(rising, 0.5 * share, false), expectedMs, 20);
  }
  // The old song went at its slide end; the new one plays on at full level.
  EXPECT_EQ(engine->GetFadeOutStream(), 0u);
  EXPECT_LT(falling.back(), 1e-6);
  EXPECT_NEAR(rising.back(), 0.5, 0.005);
  EXPECT_EQ(AudioLibrary::liveChannelCount(), 1);
}

TEST_F(MainChannel, SecondFadeOutKeepsTheFirstFading) {
  const QString first = writeSong("first.wav", 10.0, 0.5, 0.0);
  const QString second = writeSong("second.wav", 10.0, 0.0, 0.5);
  // The third song is silent and the second sounds on the right only, so the left channel carries
  // the first song alone.
  const QString third = writeSong("third.wav", 10.0, 0.0, 0.0);
  engine->PlaySong(first, kFlat, 0);
  engine->FadeOutSong(2000);
  engine->PlaySong(second, kFlat, 0);
  advance(500);
  // The fades overlap: the first runs from 0 to 2000 ms and the second from 500 to 2500 ms.
  // Starting the second must not cut the first short.
  engine->FadeOutSong(2000);
  engine->PlaySong(third, kFlat, 0);
  output->takeCapture();
  advance(500);
  // Half way through its fade the first song is still there, at half level.
  EXPECT_NEAR(envelope(output->takeCapture(), 0).back(), 0.25, 0.01);
  EXPECT_EQ(AudioLibrary::liveChannelCount(), 3);
  // Now at 2100 ms, past the first slide's end but not the second's; the next step reaches 2700
  // ms, past both.
  advance(1100);
  EXPECT_EQ(AudioLibrary::liveChannelCount(), 2) << "the first song goes at its own slide end";
  advance(600);
  EXPECT_EQ(AudioLibrary::liveChannelCount(), 1) << "and the second at its own";
  EXPECT_EQ(engine->GetFadeOutStream(), 0u);
  EXPECT_TRUE(engine->IsSomethingPlaying());
}

TEST_F(MainChannel, SongAfterAFinishedSongStartsAtFullLevel) {
  engine->PlaySong(writeSong("short.wav", 1.0, 0.5, 0.5), kFlat, 3000);
  advance(1200);
  ASSERT_FALSE(engine->IsSomethingPlaying());
  output->takeCapture();
  engine->PlaySong(writeSong("next.wav", 3.0, 0.5, 0.5), kFlat, 3000);
  // 50 ms into a 3000 ms fade-in the peak would be about 0.008, so reaching 0.5 rules a fade-in
  // out.
  advance(50);
  EXPECT_NEAR(peakOf(output->takeCapture()), 0.5, 0.005) << "no fade-in after a song that ended by itself";
}

TEST_F(MainChannel, FadeOutOfZeroAndStopAllEndTheSongAtOnce) {
  struct StopCase {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*stop)(TAudioHandler&);
  };
  const StopCase cases[] = {
      {"fade-out of 0 ms", [](TAudioHandler& handler) { handler.FadeOutSong(0); }},
      {"stop all", [](TAudioHandler& handler) { handler.StopAll(); }},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine->PlaySong(writeSong("song.wav", 3.0, 0.5, 0.5), kFlat, 0);
    advance(100);
    c.stop(*engine);
    EXPECT_FALSE(engine->IsSomethingPlaying());
    EXPECT_EQ(engine->GetMainStream(), 0u);
    // Drops the sound from before the stop, so that the next 100 ms must be pure silence.
    output->takeCapture();
    advance(100);
    EXPECT_EQ(peakOf(output->takeCapture()), 0.0);
    EXPECT_EQ(AudioLibrary::liveChannelCount(), 0);
  }
}

TEST_F(MainChannel, SongThatEndsWhileFadingOutIsForgotten) {
  engine->PlaySong(writeSong("short.wav", 1.0, 0.5, 0.5), kFlat, 0);
  advance(500);
  engine->FadeOutSong(3000);
  // A song that is fading out still counts as playing.
  ASSERT_TRUE(engine->IsSomethingPlaying());
  advance(700);  // its end comes long before its slide would
  EXPECT_FALSE(engine->IsSomethingPlaying());
  EXPECT_EQ(engine->GetFadeOutStream(), 0u);
  output->takeCapture();
  engine->PlaySong(writeSong("next.wav", 3.0, 0.5, 0.5), kFlat, 3000);
  advance(50);
  EXPECT_NEAR(peakOf(output->takeCapture()), 0.5, 0.005) << "nothing was playing: no fade-in";
}

TEST_F(MainChannel, PauseHoldsThePositionAndResumeGoesOn) {
  engine->PlaySong(writeSong("song.wav", 5.0, 0.5, 0.5), kFlat, 0);
  advance(500);
  // The position is compared in bytes, so even a single block played during the pause would show.
  const int64_t before = engine->GetPositionBytes();
  ASSERT_TRUE(engine->PauseAudio());
  EXPECT_TRUE(engine->IsPaused());
  output->takeCapture();
  advance(500);
  EXPECT_EQ(engine->GetPositionBytes(), before);
  EXPECT_EQ(peakOf(output->takeCapture()), 0.0);
  ASSERT_TRUE(engine->ResumeAudio());
  advance(500);
  // 0.5 s of 16-bit stereo at 44.1 kHz, give or take one 10 ms block.
  EXPECT_NEAR(engine->GetPositionBytes() - before, 88200, 1764);
}

TEST_F(MainChannel, FileThatCannotBeOpenedShowsTheErrorHint) {
  QString title, text;
  ScriptedEngineHost host;
  // The brackets mark what went through translation: the fixed texts must carry them and the file
  // name must not.
  host.translate = [](const QString& fixed) { return "[" + fixed + "]"; };
  host.showHint = [&](const QString& hintTitle, const QString& hintText) {
    title = hintTitle;
    text = hintText;
  };
  engine->SetHost(host);
  const QString missing = folder.filePath("missing.mp3");
  EXPECT_EQ(engine->PlaySong(missing, kFlat, 3000), -1);
  EXPECT_EQ(title, "[Error]");
  EXPECT_EQ(text, "[Can't play the file] <" + missing + ">!");
  EXPECT_FALSE(engine->IsSomethingPlaying());

  // A pre-listen of it says the same, and leaves no preview channel behind.
  title.clear();
  text.clear();
  engine->PreviewSong(missing, kFlat);
  EXPECT_EQ(title, "[Error]");
  EXPECT_EQ(text, "[Can't play the file] <" + missing + ">!");
  EXPECT_EQ(engine->GetPreviewStream(), 0u);
}

TEST_F(MainChannel, SongLengthWithoutPlaying) {
  // The length is in whole seconds, rounded down: 2.5 gives 2. The channel opened to measure it
  // must be gone afterwards.
  EXPECT_EQ(engine->GetSongLength(writeSong("song.wav", 2.5, 0.5, 0.5)), 2);
  EXPECT_EQ(AudioLibrary::liveChannelCount(), 0);
  const QString broken = folder.filePath("broken.mp3");
  writeFileBytes(broken, "not a song");
  // Caught by hand because EXPECT_THROW would check the type but not the text, which names the
  // file.
  try {
    engine->GetSongLength(broken);
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(QString::fromStdString(error.what()), "Unable to get length of song <" + broken + ">!");
  }
}

TEST(Construction, AnAudioLayerOfAnotherVersionIsRefused) {
  ScopedSettings settings;
  Log::memory().clear();
  // The upper 16 bits hold major and minor version: these are 2.3, 2.5 and 0, one below 2.4, one
  // above and one with no version at all.
  for (uint32_t version : {0x02030000u, 0x02050000u, 0x0u}) {
    SCOPED_TRACE(version);
    try {
      TAudioHandler engine(version);
      FAIL() << "built on a layer of the wrong version";
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), "BASS version 2.4 was not loaded. Incorrect BASS.DLL");
    }
  }
  EXPECT_TRUE(Log::memory().toText().contains(
      "AudioHandler: Error in constructor: BASS version 2.4 was not loaded. Incorrect BASS.DLL"));
  // Only major.minor count.
  EXPECT_NO_THROW(TAudioHandler(0x02040011u));
}

using Devices = AudioEngineTest;

TEST_F(Devices, NoUsableDeviceThrowsTheFirstFailure) {
  // The fixture's engine holds device 1, the only one there is.
  struct NoDeviceCase {
    int playback;
    const char* text;
  };
  const NoDeviceCase cases[] = {
      {5, "Soundcard not found! Check your system devices for problems."},
      {1, "The device has already been initialized!"},
  };
  // Device 5 does not exist and the fallback, device 1, is taken. The text must be that of the
  // first failure, not of the fallback's. Asked for directly, device 1 gives its own error.
  for (const NoDeviceCase& c : cases) {
    SCOPED_TRACE(c.playback);
    TAudioHandler second;
    try {
      second.InitDevices(c.playback, 1);
      FAIL() << "opened a device that cannot be used";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.text);
    }
  }
  // The engine that holds the device plays on.
  EXPECT_EQ(engine->PlaySong(writeSong("song.wav", 1.0, 0.5, 0.5), kFlat, 0), 1);
}

TEST_F(Devices, UnusableDevicesFallBackToDeviceOne) {
  // Only "No sound" exists here (device 1).
  struct DeviceCase {
    int playback;
    int preview;
  };
  const DeviceCase cases[] = {{3, 1}, {1, 4}, {5, 6}};
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playback << "/" << c.preview);
    // The old engine goes before the library is shut down; device 1 is then free again for the new
    // engine to open.
    engine.reset();
    AudioLibrary::shutdown();
    engine = std::make_unique<TAudioHandler>();
    engine->InitDevices(c.playback, c.preview);
    EXPECT_EQ(engine->GetPlaybackDevice(), 1);
    EXPECT_EQ(engine->GetPreviewDevice(), 1);
  }
}

TEST_F(Devices, RefusedMoveKeepsTheDeviceInForce) {
  EXPECT_EQ(engine->GetDevices(), QStringList{"No sound"});
  EXPECT_EQ(engine->FindDevice("No sound"), 1);
  // An unknown name gives 0, not an error.
  EXPECT_EQ(engine->FindDevice("Gone"), 0);
  EXPECT_EQ(engine->SetPlaybackDevice(1), 1);
  // The return value is the device in force, not a success flag: a refused move gives 1, just as
  // the accepted one did, and the error text tells them apart.
  EXPECT_EQ(engine->SetPlaybackDevice(7), 1);
  EXPECT_EQ(engine->GetErrorText(), "Illegal device number");
  EXPECT_EQ(engine->SetPreviewDevice(7), 1);
}

// The system's default output as device 1 and "No sound" as device 2, for moves between devices.
class TwoDevices : public AudioEngineTest {
 protected:
  // Does not call the base set-up. The backend factory and the virtual clock are set before the
  // engine is built, and the devices are left for open() to choose.
  void SetUp() override {
    AudioLibrary::setOutputBackendFactory(std::make_shared<ScriptedOutputs>());
    AudioLibrary::setNullDeviceVirtualClock(true);
    engine = std::make_unique<TAudioHandler>();
  }
  void TearDown() override {
    // The engine and its devices are torn down first, while the scripted backend is still in
    // place; the default factory comes back after that.
    AudioEngineTest::TearDown();
    AudioLibrary::setOutputBackendFactory(nullptr);
  }
  // Opens the devices and listens to "No sound".
  void open(int playback, int preview) {
    engine->InitDevices(playback, preview);
    output = AudioLibrary::nullOutput(2);
    // In a helper a failed ASSERT leaves the helper only, so the calling test runs on, with the
    // failure recorded.
    ASSERT_NE(output, nullptr);
    output->setCapture(true);
  }
  static float masterVolumeOf(int device) {
    // Selecting a device makes it current for the calls that follow. -1 lies outside the volume
    // range, so a refused device cannot be taken for a muted one.
    return AudioLibrary::setDevice(device) ? AudioLibrary::volume() : -1.0f;
  }
};

TEST_F(TwoDevices, PlayingSongMovesWithItsMasterVolume) {
  open(2, 2);
  EXPECT_EQ(engine->FindDevice("No sound"), 2);
  EXPECT_EQ(engine->GetDevices().size(), 2);
  engine->PlaySong(writeSong("song.wav", 5.0, 0.5, 0.5), kFlat, 0);
  // Here parameter 12 acts as master volume in percent: 40 turns the song's 0.5 into a peak of 0.5
  // * 0.4 = 0.2.
  engine->SetEQParam(12, 40);
  advance(100);
  EXPECT_NEAR(peakOf(output->takeCapture()), 0.2, 0.005);

  ASSERT_EQ(engine->SetPlaybackDevice(1), 1);
  EXPECT_EQ(engine->GetPlaybackDevice(), 1);
  EXPECT_FLOAT_EQ(masterVolumeOf(1), 0.4f) << "the venue's level is kept, not reset to full";
  advance(100);
  // Capture listens to device 2, so silence there means the song has left it, while device 2 stays
  // open for previews.
  EXPECT_EQ(peakOf(output->takeCapture()), 0.0) << "the song left the preview device";
  EXPECT_EQ(engine->GetPreviewDevice(), 2);
}

TEST_F(TwoDevices, TheOpenPreviewDeviceCannotTakeOverPlayback) {
  open(2, 1);
  engine->PlaySong(writeSong("song.wav", 5.0, 0.5, 0.5), kFlat, 0);
  // Device 1 is already open for previews, so the move is refused and the call returns 2, the
  // device still in force.
  EXPECT_EQ(engine->SetPlaybackDevice(1), 2);
  EXPECT_EQ(engine->GetErrorText(), "Already initialized/paused/whatever");
  advance(100);
  EXPECT_NEAR(peakOf(output->takeCapture()), 0.5, 0.005) << "playback goes on where it was";
}

}  // namespace
