#pragma once
// The play commands through the product's playback wiring on the "No sound" device with a virtual
// clock: the settings model's sliders, a real queue and a scripted video player, so a test hears
// what a command did and steps the one-second tick by hand.

#include <QStringList>
#include <memory>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "tests/playback/PlayerFixture.h"

// A song of the library around a generated file.
inline TSongPtr LoopTestSong(const QString& name, const QString& path, int duration,
                             bool chosenByPlayer = false) {
  TSongPtr song = std::make_shared<TSong>(name, QStringLiteral("Artist"), QStringLiteral("Album"), path,
                                          QStringLiteral("Rock"), QStringLiteral("2001"), QStringLiteral("1"),
                                          QStringLiteral("Pop"), duration, 3);
  song->SetRandomSong(chosenByPlayer);
  return song;
}

class PlayControlTest : public PlayerTest {
 public:
  // 16-bit stereo at 44.1 kHz.
  static constexpr qint64 kBytesPerSecond = 4 * kRate;
  static constexpr double kAmplitude = 0.5;

 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    options = std::make_unique<TOptionListModel>(
        QStringList{OptionCaption::kFadeBetweenSongs, OptionCaption::kStartVideosInFullScreen});
    options->TranslateRows([](const QString& text) { return text; });
    // Full volumes, no effects, no fade unless a test asks for one.
    values.SetPosition(AudioValues::Playback, 100);
    values.SetPosition(AudioValues::RandomPlayback, 100);
    values.SetPosition(AudioValues::Master, 100);
    values.SetEqualizerOn(false);
    values.SetNormalizerOn(false);
    OptionFlags::setProperty(OptionCaption::kFadeBetweenSongs, false, true);
  }

  // A song of a tone in one channel (left: the first songs, right: the songs after them).
  TSongPtr song(const QString& name, double seconds, bool left = true, int duration = -1) {
    const QString path =
        writeSong(name + QStringLiteral(".wav"), seconds, left ? kAmplitude : 0.0, left ? 0.0 : kAmplitude);
    return LoopTestSong(name, path, duration < 0 ? int(seconds) : duration);
  }

  // Starts a song as the play loop does and lets it sound for a moment.
  TSongPtr play(const TSongPtr& s) {
    start->handleNormalSong(s);
    EXPECT_TRUE(start->State().songPlaying);
    advance(50);
    output->takeCapture();
    return s;
  }

  // The slider where the engine is, as the countdown leaves it.
  void seekTo(double seconds) {
    screen.slider = static_cast<qint64>(seconds * kBytesPerSecond);
    engine->SetPositionBytes(screen.slider);
  }

  double positionSeconds() { return double(engine->GetPositionBytes()) / kBytesPerSecond; }

  // Peak of each channel over the next ms of play on a device (the playback device unless told).
  std::pair<double, double> listen(double ms, NullOutputBackend* device = nullptr) {
    if (!device) device = output;
    device->advance(ms);
    AudioLibrary::waitForSyncs();
    const std::vector<float> heard = device->takeCapture();
    double left = 0.0, right = 0.0;
    for (size_t i = 0; i + 1 < heard.size(); i += 2) {
      left = std::max(left, double(std::abs(heard[i])));
      right = std::max(right, double(std::abs(heard[i + 1])));
    }
    return {left, right};
  }

  std::unique_ptr<TOptionListModel> options;
};
