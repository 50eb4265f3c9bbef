// The media player on the "No sound" device's virtual clock, under the offscreen platform: states
// and their events, pictures in step with the clock and the sound, geometry, volume and devices.
// The captured output and grabs of the widget are the judges.

#include "platform/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <memory>

#include "platform/audio/AudioLibrary.h"
#include "platform/log/Log.h"
#include "tests/platform/audio/DspSignals.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/platform/audio/support/NoSoundDeviceTest.h"
#include "tests/platform/audio/support/TwoDevicesTest.h"
#include "tests/platform/video/support/VideoFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

// In seconds, for positions and end times alike.
constexpr double kPositionTolerance = 0.04;

// The fixtures of the whole suite, made once: 2 s of red, green, blue and white with a 1 kHz tone,
// and 1 s of grey without sound.
struct Files {
  // The folder is deleted with this object, so the paths hold as long as it lives.
  QTemporaryDir dir;
  QString colours;
  QString silent;
};

Files& files() {
  // Built on the first call and kept until the process ends, so the encoding cost is paid once. A
  // path left empty by a failed write is caught in SetUp.
  static Files made = [] {
    Files f;
    f.colours = VideoFixtures::write(f.dir.path(), QStringLiteral("colours.mkv"), {});
    VideoFixtures::Video silent;
    silent.colours = {Qt::gray, Qt::gray};
    silent.toneFrequency = 0.0;
    f.silent = VideoFixtures::write(f.dir.path(), QStringLiteral("silent.mkv"), silent);
    return f;
  }();
  return made;
}

// Compares channel by channel, because video coding and colour conversion shift the values.
// Against pure red, (235, 10, 0) passes with a difference of 20, while (230, 10, 0) fails with 25.
bool near(QColor actual, QColor expected, int tolerance = 24) {
  return std::abs(actual.red() - expected.red()) <= tolerance &&
         std::abs(actual.green() - expected.green()) <= tolerance &&
         std::abs(actual.blue() - expected.blue()) <= tolerance;
}

QString describe(QColor colour) { return colour.name(); }

class VideoPlayerTest : public NoSoundDeviceTest {
 protected:
  void SetUp() override {
    // The device has to be open before a player is made and used.
    NoSoundDeviceTest::SetUp();
    ASSERT_FALSE(files().colours.isEmpty());
    ASSERT_FALSE(files().silent.isEmpty());
    player_ = std::make_unique<VideoPlayer>();
    player_->resize(160, 120);
    player_->setUiMode(QStringLiteral("none"));
    // Both signals go into one list, marked 'o' for open and 'p' for play states, so tests can
    // check their order across the two.
    QObject::connect(player_.get(), &MediaPlayerControl::OnOpenStateChange, [this](int state) {
      events_.push_back({'o', state});
    });
    QObject::connect(player_.get(), &MediaPlayerControl::OnPlayStateChange, [this](int state) {
      events_.push_back({'p', state});
    });
  }

  void TearDown() override {
    // The player goes before the device it plays on. It also has to go while events_ still exists,
    // because the connected lambdas write there and events_ is destroyed before player_ by member
    // order.
    player_.reset();
    NoSoundDeviceTest::TearDown();
  }

  QColor centre() {
    // Renders the widget and reads the middle of the picture, not of the widget, so a control bar
    // does not shift the point. Widget coordinates serve as pixel coordinates, which assumes a
    // device pixel ratio of 1.
    const QImage image = player_->grab().toImage();
    const QRect picture = player_->pictureRect();
    return image.pixelColor(picture.center());
  }

  std::unique_ptr<VideoPlayer> player_;
  std::vector<std::pair<char, int>> events_;
  ScopedDataDir data_;
};

TEST_F(VideoPlayerTest, StatesFollowTheCommandsAndThePositionTheClock) {
  player_->setURL(files().colours);
  // Both events are there when setURL returns, before the clock has moved. In these tests open
  // state 13 is an open file and 0 none; play state 3 is playing, 2 paused and 1 stopped.
  EXPECT_EQ(events_, (std::vector<std::pair<char, int>>{{'o', 13}, {'p', 3}}));
  EXPECT_EQ(player_->openState(), 13);

  output_->advance(1500);
  EXPECT_EQ(player_->playState(), 3);
  EXPECT_NEAR(player_->controls().currentPosition(), 1.50, kPositionTolerance);

  player_->controls().pause();
  EXPECT_EQ(player_->playState(), 2);
  // The paused position is compared exactly: half a second of device time must not move it at all.
  const double held = player_->controls().currentPosition();
  output_->advance(500);
  EXPECT_DOUBLE_EQ(player_->controls().currentPosition(), held);

  player_->controls().play();
  EXPECT_EQ(player_->playState(), 3);
  output_->advance(100);
  EXPECT_NEAR(player_->controls().currentPosition(), held + 0.1, kPositionTolerance);

  player_->controls().stop();
  EXPECT_EQ(player_->playState(), 1);
  EXPECT_EQ(events_.back(), std::make_pair('p', 1));
  // Stopped for good: the sound channel is gone.
  EXPECT_EQ(AudioLibrary::liveChannelCount(), 0);

  // The next file closes the old one and opens anew.
  events_.clear();
  player_->setURL(files().silent);
  // The old file reports its closing with open state 0. No second stop event appears, because the
  // player had already stopped.
  EXPECT_EQ(events_, (std::vector<std::pair<char, int>>{{'o', 0}, {'o', 13}, {'p', 3}}));
}

struct PlayThrough {
  const char* name;
  // A pointer to member names the file without calling files(), so listing the cases does not
  // encode anything.
  QString Files::*file;
  double seconds;
};

class VideoPlayThrough : public VideoPlayerTest, public ::testing::WithParamInterface<PlayThrough> {};

// A video with sound ends with its sound; one without runs on the device's clock all the same.
TEST_P(VideoPlayThrough, StopsAtItsEnd) {
  player_->setURL(files().*GetParam().file);
  ASSERT_EQ(player_->playState(), 3);
  double endedAt = -1.0;
  // Steps of 10 ms find the end well within the tolerance. The limit of 400 steps is 4 s, twice
  // the longest file; a player that does not stop by then leaves -1 and fails the check below.
  for (int step = 0; step < 400 && endedAt < 0; ++step) {
    output_->advance(10);
    if (player_->playState() == 1) endedAt = output_->elapsedMs() / 1000.0;
  }
  EXPECT_NEAR(endedAt, GetParam().seconds, kPositionTolerance);
  EXPECT_EQ(events_.back(), std::make_pair('p', 1));
}

INSTANTIATE_TEST_SUITE_P(Files, VideoPlayThrough,
                         ::testing::Values(PlayThrough{"WithSound", &Files::colours, 2.0},
                                           PlayThrough{"Silent", &Files::silent, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoPlayerTest, PicturesKeepStepWithTheClockAndTheToneWithTheFirstPicture) {
  player_->setURL(files().colours);
  const struct {
    double at;
    // Each colour lasts 0.5 s, so these times fall in its middle, away from the changes.
    QColor colour;
  } expected[] = {{0.25, Qt::red}, {0.75, Qt::green}, {1.25, Qt::blue}, {1.75, Qt::white}};
  double clock = 0.0;
  for (const auto& check : expected) {
    // advance() takes a duration, so the difference from the previous check is passed: 500 ms
    // between 0.25 and 0.75.
    output_->advance((check.at - clock) * 1000.0);
    clock = check.at;
    const QColor seen = centre();
    EXPECT_TRUE(near(seen, check.colour)) << "at " << check.at << " s: " << describe(seen).toStdString();
  }
  // The first picture is due at 0: the tone must start there too.
  const std::vector<float> output = output_->takeCapture();
  size_t onset = 0;
  while (onset < output.size() && std::fabs(output[onset]) < 0.05f) ++onset;
  ASSERT_LT(onset, output.size());
  // The index counts interleaved stereo samples and half of it is the frame. The limit of 10 ms is
  // 441 frames.
  EXPECT_LE((onset / 2) * 1000.0 / 44100.0, 10.0);
}

TEST_F(VideoPlayerTest, TheSliderSeeksAndThePictureFollows) {
  player_->setUiMode(QStringLiteral("full"));
  player_->resize(320, 240 + 36);
  player_->setURL(files().colours);
  auto* slider = player_->findChild<QAbstractSlider*>(QStringLiteral("positionSlider"));
  ASSERT_NE(slider, nullptr);
  output_->advance(100);
  // Imitates a drag with the mouse: press, move, release. The slider counts milliseconds, so 1250
  // is 1.25 s, in the middle of blue.
  slider->setSliderDown(true);
  slider->setSliderPosition(1250);
  slider->setSliderDown(false);
  EXPECT_NEAR(player_->controls().currentPosition(), 1.25, kPositionTolerance);
  // The clock has not advanced since the seek, so the picture must have been replaced by the seek
  // itself.
  EXPECT_TRUE(near(centre(), Qt::blue)) << describe(centre()).toStdString();
  output_->advance(500);
  EXPECT_TRUE(near(centre(), Qt::white)) << describe(centre()).toStdString();
  EXPECT_EQ(player_->playState(), 3);
}

struct Placement {
  const char* name;
  bool stretch;
  QRect picture;
};

class VideoPlacement : public VideoPlayerTest, public ::testing::WithParamInterface<Placement> {};

// The 160 x 120 video in a 640 x 360 panel: the picture's edges found in a grab.
TEST_P(VideoPlacement, PictureSitsCentredOnBlack) {
  QWidget panel;
  panel.resize(640, 360);
  // The panel becomes the parent and would delete the player along with itself, although player_
  // owns it too. The parent is therefore taken away again before the test ends.
  player_->setParent(&panel);
  player_->setGeometry(panel.rect());
  player_->setStretchToFit(GetParam().stretch);
  player_->setURL(files().colours);
  output_->advance(250);
  const QImage image = player_->grab().toImage();
  const QRect expected = GetParam().picture;
  const int midY = expected.center().y();
  const int midX = expected.center().x();
  EXPECT_TRUE(near(image.pixelColor(expected.left(), midY), Qt::red));
  // QRect::right() is the last column inside: 80 + 480 - 1 = 559. The first black column is 560.
  EXPECT_TRUE(near(image.pixelColor(expected.right(), midY), Qt::red));
  EXPECT_TRUE(near(image.pixelColor(midX, expected.top()), Qt::red));
  EXPECT_TRUE(near(image.pixelColor(midX, expected.bottom()), Qt::red));
  // A stretched picture fills the full height, so it has black at its sides but none above or
  // below.
  if (expected.left() > 0) {
    EXPECT_EQ(image.pixelColor(expected.left() - 1, midY), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(expected.right() + 1, midY), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(0, midY), QColor(Qt::black));
  }
  if (expected.top() > 0) {
    EXPECT_EQ(image.pixelColor(midX, expected.top() - 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(midX, expected.bottom() + 1), QColor(Qt::black));
  }
  player_->setParent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, VideoPlacement,
                         ::testing::Values(Placement{"Stretched", true, QRect(80, 0, 480, 360)},
                                           Placement{"OwnSize", false, QRect(240, 120, 160, 120)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoPlayerTest, TheBarShowsOnlyInFullModeAndFullScreenComesBackToThePanel) {
  QWidget panel;
  panel.resize(640, 360);
  player_->setParent(&panel);
  player_->setGeometry(panel.rect());
  // A child counts as visible only when its parents are shown, so the slider checks below depend
  // on this.
  panel.show();
  auto* slider = player_->findChild<QAbstractSlider*>(QStringLiteral("positionSlider"));
  ASSERT_NE(slider, nullptr);
  player_->setUiMode(QStringLiteral("full"));
  EXPECT_TRUE(slider->isVisible());
  // The point lies 5 rows above the bottom edge, where the bar is drawn. No video is loaded, so
  // without the bar it is black.
  EXPECT_NE(player_->grab().toImage().pixelColor(320, 355), QColor(Qt::black));
  player_->setUiMode(QStringLiteral("none"));
  EXPECT_FALSE(slider->isVisible());
  EXPECT_EQ(player_->grab().toImage().pixelColor(320, 355), QColor(Qt::black));

  player_->setFullScreen(true);
  // The player becomes a window of its own while the panel remains its QObject parent. Leaving
  // full screen must bring back both the embedding and the old geometry.
  EXPECT_TRUE(player_->isWindow());
  EXPECT_EQ(player_->parent(), &panel);  // still owned by the panel
  EXPECT_EQ(player_->geometry(), player_->screen()->geometry());
  player_->setFullScreen(false);
  EXPECT_EQ(player_->parentWidget(), &panel);
  EXPECT_EQ(player_->geometry(), QRect(0, 0, 640, 360));
  player_->setParent(nullptr);
}

struct MenuCase {
  const char* name;
  bool enabled;
  // A paused player offers Play where a playing one offers Pause.
  bool pauseFirst;
  QStringList entries;
};

class VideoContextMenu : public VideoPlayerTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(VideoContextMenu, OffersPlayOrPauseAndStopOnlyWhenEnabled) {
  player_->setEnableContextMenu(GetParam().enabled);
  player_->setURL(files().colours);
  if (GetParam().pauseFirst) player_->controls().pause();
  player_->show();
  QStringList seen;
  bool menuShown = false;
  // The menu runs its own event loop: look at it from inside, then close it.
  QTimer::singleShot(0, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      menuShown = true;
      for (QAction* action : popup->actions()) seen << action->text();
      popup->close();
    }
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), player_->mapToGlobal(QPoint(10, 10)));
  // With the menu enabled this call returns only after the menu closes, so the timer that closes
  // it had to be queued beforehand.
  QApplication::sendEvent(player_.get(), &event);
  // When the menu is disabled no inner event loop has run and the timer is still pending. It has
  // to fire here, while the local variables it refers to exist.
  QApplication::processEvents();
  EXPECT_EQ(menuShown, GetParam().enabled);
  EXPECT_EQ(seen, GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    States, VideoContextMenu,
    ::testing::Values(MenuCase{"Playing", true, false, {QStringLiteral("Pause"), QStringLiteral("Stop")}},
                      MenuCase{"Paused", true, true, {QStringLiteral("Play"), QStringLiteral("Stop")}},
                      MenuCase{"Disabled", false, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoPlayerTest, VolumeScalesTheSound) {
  player_->setURL(files().colours);
  output_->advance(300);
  // Drops the first 300 ms so that the start of playback does not enter the measurement.
  output_->takeCapture();
  // 44100 * 4 / 10 is 17640 frames, the 400 ms just rendered. Both measurements end at 1.1 s, well
  // inside the 2 s tone.
  const double full = DspSignals::rmsDb(render(400), 2, 0, 0, 44100 * 4 / 10);
  player_->settings().setVolume(50);
  const double half = DspSignals::rmsDb(render(400), 2, 0, 0, 44100 * 4 / 10);
  // Shows that there was a tone at all; the difference below would mean nothing between two
  // silences.
  EXPECT_GT(full, -10.0);
  // Half the amplitude is 20 * log10(0.5) = -6.02 dB, so volume 50 has to act linearly on the
  // samples.
  EXPECT_NEAR(half - full, -6.02, 0.1);
}

struct Unplayable {
  const char* name;
  // A function instead of the bytes, so the data is made when its case runs.
  QByteArray (*bytes)();
  const char* fileName;
};

QByteArray textBytes() { return "just some words\nin a text file\n"; }
QByteArray randomBytes() {
  QByteArray bytes(64 * 1024, '\0');
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
  QRandomGenerator generator(33);
  for (char& byte : bytes) byte = char(generator.bounded(256));
  return bytes;
}
QByteArray truncatedMp4() {
  QTemporaryDir dir;
  const QString path = VideoFixtures::write(dir.path(), QStringLiteral("whole.mp4"), {});
  // An MP4 as usually written has its index at the end, so the first half lacks it and cannot be
  // opened.
  const QByteArray whole = readFileBytes(path);
  return whole.left(whole.size() / 2);
}
QByteArray soundOnly() {
  QTemporaryDir dir;
  AudioFixtures::Tone tone;
  tone.seconds = 0.5;
  // A valid sound file, refused because it has no pictures. The bytes are read before the
  // temporary folder is removed on return.
  return readFileBytes(
      AudioFixtures::writeTone(dir.path(), QStringLiteral("tone"), AudioFixtures::Format::Wav, tone));
}

class VideoUnplayable : public VideoPlayerTest, public ::testing::WithParamInterface<Unplayable> {};

TEST_P(VideoUnplayable, StopsWithoutOpeningAndSaysWhy) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QString::fromLatin1(GetParam().fileName));
  writeFileBytes(path, GetParam().bytes());
  player_->setURL(path);
  EXPECT_EQ(player_->playState(), 1);
  EXPECT_EQ(player_->openState(), 0);
  // A single stop event and no open event: the file never counted as open.
  EXPECT_EQ(events_, (std::vector<std::pair<char, int>>{{'p', 1}}));
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Video: cannot play <%1>").arg(path)));
  // Matters most for the sound file, where there would be something to play on a channel.
  EXPECT_EQ(AudioLibrary::liveChannelCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, VideoUnplayable,
                         ::testing::Values(Unplayable{"Text", &textBytes, "notes.txt"},
                                           Unplayable{"RandomBytes", &randomBytes, "noise.mp4"},
                                           Unplayable{"Truncated", &truncatedMp4, "half.mp4"},
                                           Unplayable{"NoPictures", &soundOnly, "tone.wav"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Matroska opens without its end; what is there plays, then the player stops on its own.
TEST_F(VideoPlayerTest, ATruncatedFilePlaysWhatItHasAndStops) {
  QTemporaryDir dir;
  const QByteArray whole = readFileBytes(files().colours);
  const QString path = dir.filePath(QStringLiteral("half.mkv"));
  // Half of the same file that plays for 2 s elsewhere, so it should end on its own before that.
  writeFileBytes(path, whole.left(whole.size() / 2));
  player_->setURL(path);
  ASSERT_EQ(player_->playState(), 3);
  output_->advance(250);
  EXPECT_TRUE(near(centre(), Qt::red));
  // Bounded to 3 s of device time, so a player that hangs on the cut end fails the test instead of
  // blocking it.
  for (int step = 0; step < 30 && player_->playState() == 3; ++step) output_->advance(100);
  EXPECT_EQ(player_->playState(), 1);
  EXPECT_LT(output_->elapsedMs(), 2000.0);
}

TEST_F(VideoPlayerTest, OpenStopCyclesAndDestructionWhilePlayingLeaveNothingBehind) {
  for (int cycle = 0; cycle < 50; ++cycle) {
    // Alternates files with and without sound. Every third cycle stops explicitly; the others
    // leave it to the next setURL to replace a playing file.
    player_->setURL(cycle % 2 ? files().colours : files().silent);
    output_->advance(40);
    ASSERT_EQ(player_->playState(), 3);
    if (cycle % 3 == 0) player_->controls().stop();
  }
  // A new URL stops the old file first: one channel at most.
  EXPECT_LE(AudioLibrary::liveChannelCount(), 1);
  // The last cycle, 49, played the file with sound and was not stopped, so the player is destroyed
  // while playing.
  player_.reset();
  EXPECT_EQ(AudioLibrary::liveChannelCount(), 0);
}

// Uses no fixture, since that would open a device. The missing device is reported through the same
// states as an unplayable file.
TEST(VideoPlayerWithoutDevice, StopsAndSaysWhy) {
  ScopedDataDir data;
  AudioLibrary::shutdown();
  VideoPlayer player;
  player.setURL(files().colours);
  EXPECT_EQ(player.playState(), 1);
  EXPECT_EQ(player.openState(), 0);
  EXPECT_TRUE(Log::memory().toText().contains(
      QStringLiteral("Video: cannot play <%1>: no audio device").arg(files().colours)));
}

// Two devices: SDL's dummy output and "No sound" after it.
class VideoTwoDevices : public TwoDevicesTest {
 protected:
  ScopedDataDir data_;
};

TEST_F(VideoTwoDevices, TheSoundMovesWithThePlaybackDevice) {
  const int kNoSound = noSoundDevice();
  if (kNoSound == 0) GTEST_SKIP() << "SDL has no dummy output here";
  ASSERT_TRUE(AudioLibrary::init(1));
  // Device 1 would otherwise go on consuming sound in real time, and the result would depend on
  // how fast the test runs.
  ASSERT_TRUE(AudioLibrary::pause());  // its clock is real time: hold it still
  ASSERT_TRUE(AudioLibrary::init(kNoSound));
  NullOutputBackend* noSound = AudioLibrary::nullOutput(kNoSound);
  ASSERT_NE(noSound, nullptr);
  noSound->setCapture(true);
  const auto level = [&] {
    // 100 ms at 44100 Hz are the 4410 frames measured. Each call measures what the "No sound"
    // device received since the previous one.
    noSound->advance(100.0);
    return DspSignals::rmsDb(noSound->takeCapture(), 2, 0, 0, 4410);
  };
  VideoPlayer player;
  player.setAudioDevice(kNoSound);
  player.setURL(files().colours);
  EXPECT_GT(level(), -10.0);
  player.setAudioDevice(1);
  // Near silence proves that the sound left this device when the player moved to device 1, and the
  // last check that it returns.
  EXPECT_LT(level(), -100.0);
  player.setAudioDevice(kNoSound);
  EXPECT_GT(level(), -10.0);
}

}  // namespace
