// The equaliser and audio pages bound to the sound values: sliders, switches and combos moved by
// hand move the model, the model moved by code moves them quietly, and the device and preview
// choices reach the player through its seam.

#include "settings/AudioSettingsPage.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "controls/TTouchTrackBar.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "settings/AudioSettingsKeys.h"
#include "settings/AudioSettingsTargets.h"
#include "settings/TSettingsForm.h"
#include "tests/settings/FixedDeviceNames.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The player's side: devices past the list are refused and the one in use is answered.
struct FakeAudioTargets : AudioSettingsTargets {
  // The highest device number accepted. Devices count from 1, one more than their index in the
  // combo boxes.
  int deviceCount = 3;
  int playbackDevice = 1;
  int previewDevice = 1;
  // Each report of the preview switch in order, so a test sees a doubled or missing call as well
  // as the last state.
  QList<bool> previews;
  // The answer is what the combo box goes by: with device 2 in use, asking for 4 changes nothing
  // and returns 2.
  int SetPlaybackDevice(int device) override {
    if (device <= deviceCount) playbackDevice = device;
    return playbackDevice;
  }
  int SetPreviewDevice(int device) override {
    if (device <= deviceCount) previewDevice = device;
    return previewDevice;
  }
  void PreviewSwitched(bool on) override { previews << on; }
};

// Builds a settings form over scratch settings with a fixed device list and a fake player, and
// reaches its controls by object name as the tests move them.
class AudioSettingsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsFormServices services;
    // The names go in with the constructor, while the player is attached to the finished form and
    // can be exchanged or taken away later.
    services.audioDeviceNames = &devices;
    form = std::make_unique<TSettingsForm>(nullptr, services);
    form->SetAudioTargets(&targets);
  }
  void TearDown() override {
    // The form goes first, while the device names and targets it was given pointers to still
    // exist. FirstRun is global and would otherwise carry over into the next test.
    form.reset();
    FirstRun = false;
  }
  // Finds a control of the form by type and object name. A missing one is only recorded as a
  // failure and comes back null, so a test that goes on to use it in a loop should assert first.
  template <class T>
  T* control(const char* name) {
    T* found = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  AudioValues& values() { return *form->audioValues(); }
  // The slider belonging to a value of the model; 0 to 9 are the equaliser bands, the named
  // constants of AudioValues the others.
  TTouchTrackBar* slider(int value) { return form->AudioPage().Slider(value); }

  ScopedSettings settings;
  FakeAudioTargets targets;
  // Four names against the three devices of the fake player: index 0 is device 1 and "Card C" at
  // index 3 is device 4, which the player refuses.
  FixedDeviceNames devices{{QStringLiteral("No sound"), QStringLiteral("Card A"), QStringLiteral("Card B"),
                            QStringLiteral("Card C")}};
  std::unique_ptr<TSettingsForm> form;
};

struct SliderRow {
  const char* name;
  int value;  // -1: a slider without a value of the model
  int minimum, maximum, step, initial;
  // Left empty for a slider without a tag: reading a property that was never set gives an invalid
  // QVariant, which equals the empty one.
  QVariant tag;
  const char* label;
  const char* labelName;
};

TEST_F(AudioSettingsPageTest, EverySliderHasItsRangeStepTagAndCaption) {
  // The equaliser is sampled at its first, fifth and last band. The volumes step by 5 and the
  // other values of the model by 1.
  const SliderRow rows[] = {
      {"trackBar80", 0, -10, 10, 1, 0, 0, "80", "trackBar80Label"},
      {"trackBar1k", 4, -10, 10, 1, 0, 4, "1k", "trackBar1kLabel"},
      {"trackBar16k", 9, -10, 10, 1, 0, 9, "16k", "trackBar16kLabel"},
      {"trackBarReverb", AudioValues::Reverb, 0, 20, 1, 0, 10, "Reverb", "trackBarReverbLabel"},
      {"trackBarFadeTime", AudioValues::FadeTime, 0, 10, 1, 4, {}, "Fade time", "fadeLabel"},
      {"trackBarOverlap", AudioValues::Overlap, -10, 10, 1, -4, {}, "Overlap", "overlapLabel"},
      {"trackBarMic", -1, 0, 65535, 5000, 0, {}, "Mic", "trackBarMicLabel"},
      {"trackBarPlayback", AudioValues::Playback, 0, 100, 5, 80, {}, "Play- back", "trackBarPlaybackLabel"},
      {"trackBarRandomPlayback", AudioValues::RandomPlayback, 0, 100, 5, 80, {}, "Random playback",
       "trackBarRandomPlaybackLabel"},
      {"trackBarMaster", AudioValues::Master, 0, 100, 5, 80, 12, "Master", "trackBarMasterLabel"},
  };
  for (const SliderRow& row : rows) {
    SCOPED_TRACE(row.name);
    auto* bar = control<TTouchTrackBar>(row.name);
    ASSERT_NE(bar, nullptr);
    // The microphone slider has no value in the model, so for it only the control itself is
    // checked.
    if (row.value >= 0) {
      EXPECT_EQ(slider(row.value), bar);
      // The model and the slider are held to the same starting number, so a form that forgot to
      // copy one to the other fails here.
      EXPECT_EQ(values().Position(row.value), row.initial);
    }
    EXPECT_EQ(bar->minimum(), row.minimum);
    EXPECT_EQ(bar->maximum(), row.maximum);
    EXPECT_EQ(bar->singleStep(), row.step);
    EXPECT_EQ(bar->value(), row.initial);
    EXPECT_EQ(bar->property("Tag"), row.tag);
    EXPECT_EQ(control<QLabel>(row.labelName)->text(), QString::fromLatin1(row.label));
  }
  QStringList presets;
  for (int i = 0; i < control<QComboBox>("equalizerComboBox")->count(); ++i)
    presets << control<QComboBox>("equalizerComboBox")->itemText(i);
  // Compared as a whole list, so a changed order fails as well as a missing name.
  EXPECT_EQ(presets, (QStringList{"Pop", "Rock", "Soft Rock", "Normal", "Center", "Bass & Diskant", "Bass",
                                  "Diskant"}));
}

TEST_F(AudioSettingsPageTest, AHandMovesTheModelAndTheModelMovesTheSliderQuietly) {
  struct Move {
    int value;
    int byHand, byHandExpected;  // a volume slider stops on its step of 5
    int byCode;
  };
  // Volumes go to the nearest multiple of 5, so 63 becomes 65 and 22 becomes 20. The numbers set
  // by code are multiples already and arrive unchanged.
  const Move moves[] = {{0, 7, 7, -3},
                        {AudioValues::Reverb, 15, 15, 2},
                        {AudioValues::Overlap, 3, 3, -6},
                        {AudioValues::Playback, 63, 65, 30},
                        {AudioValues::Master, 22, 20, 55}};
  for (const Move& m : moves) {
    SCOPED_TRACE(m.value);
    TTouchTrackBar* bar = slider(m.value);
    QSignalSpy model(&values(), &AudioValues::PositionChanged);
    bar->setValue(m.byHand);
    EXPECT_EQ(values().Position(m.value), m.byHandExpected);
    EXPECT_EQ(bar->value(), m.byHandExpected);
    // For 63 the slider is also put on 65. That correction must not come back as a second change
    // of the model.
    EXPECT_EQ(model.count(), 1) << "one model change, one handler";

    // Created after the move by hand, so it counts only what the change by code sets off.
    QSignalSpy sliderMoved(bar, &QSlider::valueChanged);
    values().SetPosition(m.value, m.byCode);
    EXPECT_EQ(bar->value(), m.byCode);
    EXPECT_EQ(sliderMoved.count(), 0) << "the slider follows without running its handler";
    // One change by hand and one by code; a slider that answered the model would add a third.
    EXPECT_EQ(model.count(), 2);
  }
}

TEST_F(AudioSettingsPageTest, APresetMovesTheTenSliders) {
  auto* presets = control<QComboBox>("equalizerComboBox");
  const int rock = presets->findText(QStringLiteral("Rock"));
  presets->setCurrentIndex(rock);
  // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the test sends
  // it itself.
  emit presets->activated(rock);
  // The positions of "Rock" from band 0, the 80 slider, to band 9, the 16k slider.
  const int expected[] = {4, 3, -3, -4, -1, 2, 4, 5, 5, 5};
  for (int band = 0; band < 10; ++band) EXPECT_EQ(slider(band)->value(), expected[band]) << band;
  // A new spy, so the changes of the first choice are not counted. Each band already stands where
  // the preset wants it.
  QSignalSpy model(&values(), &AudioValues::PositionChanged);
  emit presets->activated(rock);
  EXPECT_EQ(model.count(), 0) << "the same preset twice moves nothing";
}

TEST_F(AudioSettingsPageTest, TheSwitchesSetTheModelAndTheRandomSliderFollowsTheSeparateSwitch) {
  auto* equalizer = control<QPushButton>("equalizerSlider");
  // The equaliser starts switched on, so the first click turns it off.
  equalizer->click();
  EXPECT_FALSE(values().IsEqualizerOn());
  EXPECT_EQ(equalizer->text(), QStringLiteral("Off"));
  equalizer->click();
  EXPECT_TRUE(values().IsEqualizerOn());
  EXPECT_EQ(equalizer->text(), QStringLiteral("On"));
  auto* normalizer = control<QPushButton>("normalizerSlider");
  normalizer->click();
  // Compared with the button and not with a fixed state, so the test does not depend on how the
  // normaliser starts.
  EXPECT_EQ(values().IsNormalizerOn(), normalizer->isChecked());

  auto* separate = control<QPushButton>("separateRandomVolSlider");
  TTouchTrackBar* random = slider(AudioValues::RandomPlayback);
  // The clicks below only toggle, so their meaning rests on this start: the first separates the
  // volumes, the second joins them again.
  ASSERT_FALSE(separate->isChecked());
  separate->click();
  EXPECT_TRUE(values().IsSeparateRandomVolume());
  EXPECT_TRUE(random->isEnabled());
  EXPECT_TRUE(random->ShowValues());
  // 40 and 70 are kept apart on purpose: after the second click the random volume can only read 70
  // by taking over the playback volume.
  random->setValue(40);
  slider(AudioValues::Playback)->setValue(70);
  EXPECT_EQ(values().Position(AudioValues::RandomPlayback), 40) << "separate volumes stay apart";
  separate->click();
  EXPECT_FALSE(values().IsSeparateRandomVolume());
  EXPECT_FALSE(random->isEnabled());
  EXPECT_FALSE(random->ShowValues());
  EXPECT_EQ(random->ValueText(), QString());
  EXPECT_EQ(values().Position(AudioValues::RandomPlayback), 70) << "one volume for all takes the playback's";
  // The slider is disabled by now but still has to follow the model.
  EXPECT_EQ(random->value(), 70);
}

TEST_F(AudioSettingsPageTest, ADeviceTheEngineCannotOpenLeavesTheComboOnTheOneInUse) {
  for (const char* name : {"playbackComboBox", "playlistPlaybackComboBox"}) {
    SCOPED_TRACE(name);
    auto* combo = control<QComboBox>(name);
    combo->setCurrentIndex(1);
    // Index 1 asks for device 2, which the player has, so the choice stays.
    emit combo->activated(1);
    EXPECT_EQ(combo->currentIndex(), 1);
    combo->setCurrentIndex(3);  // "Card C" is device 4, past what the engine has
    emit combo->activated(3);
    // The player answered 2, and the combo box goes back to the index one below that.
    EXPECT_EQ(combo->currentIndex(), 1) << "back on device 2";
  }
  // Each combo box has its own device, and the refused 4 has left both on 2.
  EXPECT_EQ(targets.playbackDevice, 2);
  EXPECT_EQ(targets.previewDevice, 2);
}

TEST_F(AudioSettingsPageTest, ThePreviewSwitchReachesThePlayerAndNothingWithoutOne) {
  auto* preview = control<QPushButton>("previewSlider");
  preview->click();
  preview->click();
  // The switch starts off, so two clicks report on and then off.
  EXPECT_EQ(targets.previews, (QList<bool>{true, false}));
  // From here on the page has no player; choosing a device and clicking the switch must still work
  // without one.
  form->SetAudioTargets(nullptr);
  Log::memory().clear();
  auto* combo = control<QComboBox>("playbackComboBox");
  combo->setCurrentIndex(2);
  emit combo->activated(2);
  preview->click();
  // The third click has reached nobody, so the list is still the two reports from before.
  EXPECT_EQ(targets.previews.size(), 2);
  // Index 2 is device 3; the choice is logged because there is nobody to pass it to.
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("No player to move to device 3")));
}

TEST_F(AudioSettingsPageTest, SavedValuesStandOnTheSlidersAndSwitchesAfterTheStart) {
  const struct {
    const char* key;
    // The positions differ from the starting ones, so a key that was not read shows up. Playback
    // at 45 and random playback at 25 can stand side by side because SeparateRandomVol is on.
    const char* value;
  } keys[] = {{"Config version", "5204"},  {"Slider80_Position", "-7"}, {"SliderReverb_Position", "9"},
              {"SliderVol_Position", "45"}, {"SliderRandomVol_Position", "25"},
              {"SliderMaster_Position", "60"}, {"EqualizerEnabled", "0"}, {"NormalizerEnabled", "1"},
              {"SeparateRandomVol", "1"}};
  for (const auto& k : keys)
    TPropertyStorage::WriteString(QStringLiteral("SettingsForm"), QString::fromLatin1(k.key),
                                  QString::fromLatin1(k.value));
  TPropertyStorage::WriteBool(QStringLiteral("AudioDevices"), QStringLiteral("PreviewOn"), true);
  // The form from SetUp was built before these keys were written, so a new one takes its place.
  form = std::make_unique<TSettingsForm>();
  // The player is attached before PostInit, so that the loaded preview switch has somewhere to
  // report to.
  form->SetAudioTargets(&targets);
  FirstRun = false;
  form->PostInit();
  EXPECT_EQ(slider(0)->value(), -7);
  EXPECT_EQ(slider(AudioValues::Reverb)->value(), 9);
  EXPECT_EQ(slider(AudioValues::Playback)->value(), 45);
  EXPECT_EQ(slider(AudioValues::RandomPlayback)->value(), 25);
  EXPECT_TRUE(slider(AudioValues::RandomPlayback)->isEnabled());
  EXPECT_EQ(slider(AudioValues::Master)->value(), 60);
  EXPECT_FALSE(control<QPushButton>("equalizerSlider")->isChecked());
  EXPECT_EQ(control<QPushButton>("equalizerSlider")->text(), QStringLiteral("Off"));
  EXPECT_TRUE(control<QPushButton>("normalizerSlider")->isChecked());
  EXPECT_TRUE(control<QPushButton>("separateRandomVolSlider")->isChecked());
  // Exactly one report: the stored switch is passed on once during the start, without a click.
  EXPECT_EQ(targets.previews, QList<bool>{true}) << "the song list's buttons follow the loaded switch";
}

TEST(AudioSettingsKeys, AKeyThatIsNoPositionKeepsTheStartingOneAndIsLoggedOnce) {
  struct Case {
    const char* stored;
    int expected;
    bool logged;
  };
  // A band runs from -10 to 10, so 99 and -11 are refused just like text and an empty value, and
  // the band stays on its starting 0. Only -3 is taken over, without a word in the log.
  const Case cases[] = {{"abc", 0, true}, {"99", 0, true}, {"-11", 0, true}, {"", 0, true}, {"-3", -3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ScopedSettings settings;
    TPropertyStorage::WriteString(QStringLiteral("SettingsForm"), QStringLiteral("Slider80_Position"),
                                  QString::fromLatin1(c.stored));
    AudioValues values;
    Log::memory().clear();
    AudioSettingsKeys::Read(values);
    EXPECT_EQ(values.Position(AudioValues::Band80), c.expected);
    // Counting the key's name as well as the message shows that the one line names the key it is
    // about, and that a good value is not mentioned at all.
    EXPECT_EQ(Log::memory().toText().count(QStringLiteral("Slider80_Position")), c.logged ? 1 : 0);
    EXPECT_EQ(Log::memory().toText().count(QStringLiteral("is not a position")), c.logged ? 1 : 0);
  }
}

}  // namespace
