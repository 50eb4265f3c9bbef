/*
 * Checks the values behind the settings dialog's audio sliders: their initial positions, the range
 * check on storing one, the conversion into fade and overlap figures, the volume used for random
 * songs, and the equalizer presets. Tests that need the fade switch go through a real dialog,
 * because the switch is an option addressed by its caption; the others build a bare AudioValues. A
 * position goes in through SetPosition or a preset and comes back through Position or the
 * thirteen-entry equalizer array, where entries 0 to 9 are the bands, 10 the reverb, 11 the
 * playback volume and 12 the master.
 */
#include "playback/AudioValues.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/OptionCaptions.h"
#include "core/Translator.h"
#include "settings/TSettingsForm.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The settings dialog with its option list live (translated), so the fade switch answers.
struct LiveSettings {
  LiveSettings() {
    translator.SetLanguages({QStringLiteral("English")}, 0);
    translator.Open(settings.data.file(QStringLiteral("lang.ini")));
    translator.TranslateContainer(&form);
  }
  // Declared first, so it exists before the translator and the form are built and is destroyed
  // after them; the constructor body takes the path of lang.ini from it.
  ScopedSettings settings;
  Translator translator;
  TSettingsForm form;
};

}  // namespace

TEST(AudioValues, StartsAtTheDialogsInitialPositions) {
  LiveSettings live;
  const AudioValues& values = *live.form.audioValues();
  EXPECT_EQ(values.GetEqualizerValues(false), (TEqualizerValues{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 80, 80}));
  EXPECT_TRUE(values.IsEqualizerOn());
  EXPECT_TRUE(values.IsNormalizerOn());
  EXPECT_FALSE(values.IsSeparateRandomVolume());
  // Needed before the two getters below, since both answer 0 while the switch is off.
  TSettingsForm::setProperty(OptionCaption::kFadeBetweenSongs, true);
  EXPECT_EQ(values.GetFadeValue(), 4000);
  EXPECT_EQ(values.GetOverlapValue(), 4);
}

TEST(AudioValues, FadeAndOverlapFollowTheFadeSwitch) {
  LiveSettings live;
  AudioValues& values = *live.form.audioValues();
  struct Case {
    bool fade;
    int fadePosition, overlapPosition;
    int fadeMs, overlapSeconds;
  };
  // The fade position is in seconds and comes back in milliseconds, and the overlap changes its
  // sign: 7 gives 7000, 3 gives -3 and -4 gives 4. With the switch off both are 0 whatever the
  // positions.
  for (const Case& c : {Case{true, 4, -4, 4000, 4}, Case{true, 7, 3, 7000, -3}, Case{false, 7, 3, 0, 0},
                        Case{false, 4, -4, 0, 0}}) {
    TSettingsForm::setProperty(OptionCaption::kFadeBetweenSongs, c.fade);
    values.SetPosition(AudioValues::FadeTime, c.fadePosition);
    values.SetPosition(AudioValues::Overlap, c.overlapPosition);
    EXPECT_EQ(values.GetFadeValue(), c.fadeMs) << c.fade << " " << c.fadePosition;
    EXPECT_EQ(values.GetOverlapValue(), c.overlapSeconds) << c.fade << " " << c.overlapPosition;
  }
}

TEST(AudioValues, PositionsOutsideTheRangeOrUnchangedDoNothing) {
  AudioValues values;
  QSignalSpy changed(&values, &AudioValues::PositionChanged);
  struct Case {
    int value, position;
    bool stored;
  };
  // The cases run in order on one object. Limits are inclusive: Band80 takes 10, then refuses 11
  // and must still hold 10. Master 80 is within range but equals its starting position, so it
  // counts as not stored.
  for (const Case& c : {Case{AudioValues::Band80, 10, true}, Case{AudioValues::Band80, 11, false},
                        Case{AudioValues::Band16k, -10, true}, Case{AudioValues::Band16k, -11, false},
                        Case{AudioValues::Reverb, 20, true}, Case{AudioValues::Reverb, 21, false},
                        Case{AudioValues::FadeTime, -1, false}, Case{AudioValues::Overlap, -10, true},
                        Case{AudioValues::Playback, 100, true}, Case{AudioValues::Master, 101, false},
                        Case{AudioValues::Master, 80, false}}) {
    const int before = values.Position(c.value);
    // The spy is not cleared between cases, so each one is measured against the running count.
    const int emitted = int(changed.count());
    EXPECT_EQ(values.SetPosition(c.value, c.position), c.stored) << c.value << " " << c.position;
    EXPECT_EQ(values.Position(c.value), c.stored ? c.position : before);
    EXPECT_EQ(changed.count(), emitted + (c.stored ? 1 : 0));
  }
}

TEST(AudioValues, RandomSongsGetTheRandomPlaybackVolume) {
  AudioValues values;
  values.SetPosition(AudioValues::Playback, 60);
  values.SetPosition(AudioValues::RandomPlayback, 35);
  values.SetPosition(AudioValues::Master, 90);
  values.SetPosition(AudioValues::Reverb, 5);
  values.SetPosition(3, -2);
  // The two results differ in entry 11 alone: 60 for a chosen song, 35 for a random one.
  EXPECT_EQ(values.GetEqualizerValues(false), (TEqualizerValues{0, 0, 0, -2, 0, 0, 0, 0, 0, 0, 5, 60, 90}));
  EXPECT_EQ(values.GetEqualizerValues(true), (TEqualizerValues{0, 0, 0, -2, 0, 0, 0, 0, 0, 0, 5, 35, 90}));
}

TEST(AudioValues, PresetsSetTheTenBandsAndNothingElse) {
  AudioValues values;
  // A reverb other than its initial 0 makes a preset that resets it show up.
  values.SetPosition(AudioValues::Reverb, 7);
  struct Case {
    QString name;
    std::array<int, 10> bands;
  };
  // The order matters: the lower-case row expects the bands that the row before it left behind.
  const Case cases[] = {
      {QStringLiteral("Rock"), {4, 3, -3, -4, -1, 2, 4, 5, 5, 5}},
      {QStringLiteral("Bass & Diskant"), {4, 4, 0, -4, -3, 0, 4, 6, 7, 7}},
      {QStringLiteral("rock"), {4, 4, 0, -4, -3, 0, 4, 6, 7, 7}},  // names are exact: nothing moves
      {QStringLiteral("Diskant"), {-5, -5, -5, -2, 2, 6, 8, 8, 8, 8}},
      {QStringLiteral("Center"), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    values.ApplyEqualizerPreset(c.name);
    const TEqualizerValues now = values.GetEqualizerValues(false);
    for (int band = 0; band < 10; ++band) EXPECT_EQ(now[band], c.bands[band]) << c.name.toStdString() << band;
    EXPECT_EQ(now[10], 7) << "the reverb is no part of a preset";
    EXPECT_EQ(now[11], 80);
  }
  // Every preset the box lists is known, and a second choice of the same preset moves nothing.
  for (const QString& name : AudioValues::PresetNames()) EXPECT_TRUE(values.ApplyEqualizerPreset(name));
  QSignalSpy changed(&values, &AudioValues::PositionChanged);
  values.ApplyEqualizerPreset(QStringLiteral("Rock"));
  // Above zero only if the loop before ended on bands other than Rock's, since unchanged positions
  // emit nothing.
  const int first = int(changed.count());
  values.ApplyEqualizerPreset(QStringLiteral("Rock"));
  EXPECT_GT(first, 0);
  EXPECT_EQ(changed.count(), first);
}
