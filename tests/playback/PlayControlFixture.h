#pragma once
// The play commands on the "No sound" device with a virtual clock: a real engine, song start and
// play loop, a plain list as the queue, the settings model's sliders, and a scripted video player,
// so a test hears what a command did and steps the one-second tick by hand.

#include <QFile>
#include <QStringList>
#include <memory>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "playback/AudioValues.h"
#include "playback/PlayControl.h"
#include "playback/PlayLoop.h"
#include "playback/SongStart.h"
#include "tests/playback/AudioEngineFixture.h"
#include "tests/playback/PlayLoopWiring.h"
#include "tests/support/ScriptedMediaPlayer.h"

class PlayControlTest : public AudioEngineTest {
 public:
  // 16-bit stereo at 44.1 kHz.
  static constexpr qint64 kBytesPerSecond = 4 * kRate;
  static constexpr double kAmplitude = 0.5;

 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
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
    durations.SetSorted(true);
    start = std::make_unique<SongStart>(usage, durations, engine.get(), &values, &player, SongStart::Hooks{});

    PlayLoop::Hooks hooks;
    WireLoopToSongStart(hooks, *start, *engine, values);
    hooks.chooseWhenQueueEmpty = [] { return false; };
    hooks.queueCount = [this] { return static_cast<int>(queue.size()); };
    hooks.queuedSong = [this](int index) { return index < queue.size() ? queue.at(index) : TSongPtr(); };
    hooks.takeFront = [this] { return queue.isEmpty() ? TSongPtr() : queue.takeFirst(); };
    hooks.handleRandomSong = [this] { ++randomAsked; };
    hooks.setSliderPosition = [this](qint64 position) { slider = position; };
    hooks.setInfo = [this](const QString& text) { info = text; };
    hooks.showLastingHint = [this](const QString& title, const QString&) { hints << title; };
    hooks.setPauseCaption = [this](const QString& caption) { pauseCaption = caption; };
    hooks.checkShortcutPassword = [this] {
      ++prompts;
      return prompts <= passwordsGranted;
    };
    hooks.isPlayingVideo = [this] { return start->IsPlayingVideo(); };
    hooks.stopVideo = [this] { player.stop(); };
    loop = std::make_unique<PlayLoop>(start->State(), hooks);

    PlayControl::Hooks controls;
    controls.secondTimerEnabled = [this] { return secondTimerOn; };
    controls.clearQueue = [this] { queue.clear(); };
    controls.lengthBytes = [this] { return qint64(engine->GetLengthBytes()); };
    controls.setPositionBytes = [this](qint64 bytes) { engine->SetPositionBytes(bytes); };
    controls.setStreamVolume = [this](int volume) {
      engine->SetEQParam(EqualizerIndex::kStreamVolume, volume);
    };
    controls.previewSong = [this](const QString& path, const TEqualizerValues& eq) {
      engine->PreviewSong(path, eq);
    };
    controls.freePreview = [this] { engine->FreePreview(); };
    controls.equalizerValues = [this](bool random) { return values.GetEqualizerValues(random); };
    controls.setPlayerVolume = [this](int volume) { player.settings().setVolume(volume); };
    controls.mainPlayer = &player;
    controls.sliderPosition = [this] { return slider; };
    controls.playbackSliderPosition = [this] { return values.Position(AudioValues::Playback); };
    controls.movePlaybackSlider = [this](int position) {
      if (!values.SetPosition(AudioValues::Playback, position)) return false;
      control->PlaybackSliderChanged(position);
      return true;
    };
    controls.playPreviousSongClick = [this] { ++previousAsked; };
    controls.PlayNowClick = [this] { ++playNowAsked; };
    control = std::make_unique<PlayControl>(start->State(), *loop, controls);
  }

  void TearDown() override {
    control.reset();
    loop.reset();
    start.reset();
    AudioEngineTest::TearDown();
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
    slider = static_cast<qint64>(seconds * kBytesPerSecond);
    engine->SetPositionBytes(slider);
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
  AudioValues values;
  ScriptedMediaPlayer player;
  TStringListEx<QString> usage;
  TStringListEx<QString> durations;
  std::unique_ptr<SongStart> start;
  std::unique_ptr<PlayLoop> loop;
  std::unique_ptr<PlayControl> control;
  QList<TSongPtr> queue;
  qint64 slider = 0;
  bool secondTimerOn = true;
  // Shortcut-password prompts so far, and how many of the first ones are answered right.
  int prompts = 0;
  int passwordsGranted = 1000;
  int randomAsked = 0;
  int previousAsked = 0;
  int playNowAsked = 0;
  QString info;
  QStringList hints;
  QString pauseCaption;
};
