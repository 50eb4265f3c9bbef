/*
 * Runs the dialog's sound settings through a real ini file in both directions. Each test writes
 * the file, opens a TPropertyStorage on it, sets the global FirstRun, builds the form and calls
 * PostInit, then compares the form's AudioValues with a table. That order matters, because the
 * file and the flag are the input the form is judged on. One test goes on to save and reads the
 * bytes back, the other expects the defaults to win over the stored sliders.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "playback/AudioValues.h"
#include "settings/TSettingsForm.h"
#include "tests/support/TestEnvironment.h"

namespace {

// FirstRun is global to the process. The destructor puts it back to false even when an ASSERT
// leaves the test early, so later tests do not inherit it.
struct FirstRunGuard {
  ~FirstRunGuard() { FirstRun = false; }
};

struct StoredKey {
  const char* key;
  int value;   // position, or 0/1 for a switch
  int slider;  // -1 for a switch
};

// Every stored value differs from the dialog's first positions and from "Soft Rock".
const StoredKey kStored[] = {
    {"Slider80_Position", -7, AudioValues::Band80},
    {"Slider170_Position", 6, AudioValues::Band80 + 1},
    {"Slider310_Position", -5, AudioValues::Band80 + 2},
    {"Slider600_Position", 4, AudioValues::Band80 + 3},
    {"Slider1k_Position", 3, AudioValues::Band80 + 4},
    {"Slider3k_Position", 1, AudioValues::Band80 + 5},
    {"Slider6k_Position", 9, AudioValues::Band80 + 6},
    {"Slider12k_Position", -8, AudioValues::Band80 + 7},
    {"Slider14k_Position", -9, AudioValues::Band80 + 8},
    {"Slider16k_Position", -3, AudioValues::Band16k},
    {"SliderReverb_Position", 17, AudioValues::Reverb},
    {"SliderVol_Position", 55, AudioValues::Playback},
    {"SliderRandomVol_Position", 33, AudioValues::RandomPlayback},
    {"SliderMaster_Position", 91, AudioValues::Master},
    {"FadeBar_Position", 9, AudioValues::FadeTime},
    {"OverlapBar_Position", 2, AudioValues::Overlap},
    {"EqualizerEnabled", 0, -1},
    {"NormalizerEnabled", 1, -1},
    {"SeparateRandomVol", 1, -1},
};

// A null version leaves the line out entirely, while "-1" writes "Config version=-1"; the second
// test needs both forms.
QByteArray storedFile(const char* configVersion) {
  QByteArray text = "[SettingsForm]\r\n";
  if (configVersion) text += QByteArray("Config version=") + configVersion + "\r\n";
  for (const StoredKey& k : kStored) text += QByteArray(k.key) + "=" + QByteArray::number(k.value) + "\r\n";
  return text;
}

// Switches come back as 0 or 1 to match the table. The last return takes whatever key is left, so
// a further switch in kStored needs its own branch here.
int valueOf(const AudioValues& values, const StoredKey& k) {
  if (k.slider >= 0) return values.Position(k.slider);
  const QByteArray key(k.key);
  if (key == "EqualizerEnabled") return values.IsEqualizerOn();
  if (key == "NormalizerEnabled") return values.IsNormalizerOn();
  return values.IsSeparateRandomVolume();
}

}  // namespace

TEST(TSettingsFormSaving, StoredSoundValuesAreReadBackAndSavedUnchanged) {
  FirstRunGuard guard;
  ScopedDataDir data;
  const QString path = data.file(QStringLiteral("TheQorvane.ini"));
  writeFileBytes(path, storedFile("5204"));
  {
    TPropertyStorage store(path);
    FirstRun = false;
    TSettingsForm form;
    form.PostInit();
    for (const StoredKey& k : kStored) EXPECT_EQ(valueOf(*form.audioValues(), k), k.value) << k.key;
    // Whatever the file says now, saving writes what the dialog holds.
    for (const StoredKey& k : kStored)
      TPropertyStorage::WriteInteger(QStringLiteral("SettingsForm"), QString::fromLatin1(k.key), 100);
    // No value in kStored is 100, so a key that saving skipped would still read 100 and fail the
    // search below.
    form.SaveSettings();
    ASSERT_TRUE(store.Close());
  }
  const QByteArray saved = readFileBytes(path);
  // The line end is part of the search, so "FadeBar_Position=9" cannot be satisfied by a saved 91.
  for (const StoredKey& k : kStored)
    EXPECT_TRUE(saved.contains(QByteArray(k.key) + "=" + QByteArray::number(k.value) + "\r\n")) << k.key;
}

TEST(TSettingsFormSaving, WithoutAConfigVersionTheStoredSlidersAreNotRead) {
  struct Case {
    const char* configVersion;
    bool firstRun;
  };
  // In band order from Band80 upwards: softRock[0] = 2 is compared with Band80, softRock[9] = 5
  // with Band80 + 9.
  const std::array<int, 10> softRock = {2, 2, 0, -1, -2, -3, -2, 0, 2, 5};
  // A missing version gives "Soft Rock" on a first run and flat bands otherwise; a version of -1
  // is expected to act like a missing one.
  for (const Case& c : {Case{nullptr, true}, Case{nullptr, false}, Case{"-1", false}}) {
    FirstRunGuard guard;
    ScopedDataDir data;
    const QString path = data.file(QStringLiteral("TheQorvane.ini"));
    writeFileBytes(path, storedFile(c.configVersion));
    TPropertyStorage store(path);
    FirstRun = c.firstRun;
    TSettingsForm form;
    form.PostInit();
    const AudioValues& values = *form.audioValues();
    // The file holds 9 for this slider and 2 for the overlap, so 4 and -4 can only come from the
    // defaults.
    EXPECT_EQ(values.Position(AudioValues::FadeTime), 4);
    EXPECT_EQ(values.Position(AudioValues::Overlap), -4);
    for (int volume : {AudioValues::Playback, AudioValues::RandomPlayback, AudioValues::Master})
      EXPECT_EQ(values.Position(volume), 80) << volume;
    EXPECT_EQ(values.Position(AudioValues::Reverb), 0);
    for (int band = 0; band < 10; ++band)
      EXPECT_EQ(values.Position(AudioValues::Band80 + band), c.firstRun ? softRock[band] : 0)
          << "band " << band << " first run " << c.firstRun;
    store.Close();
  }
}
