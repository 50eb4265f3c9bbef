// The settings dialog's equaliser and audio pages in the real window: a generated song plays on
// the "No sound" device, the dialog's controls are moved as the operator moves them, and the
// bands, the volume and the song list's buttons are read back from what they reach.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <vector>

#include "controls/TQuivSongControl.h"
#include "controls/TTouchTrackBar.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "platform/audio/AudioLibrary.h"
#include "playback/AudioValues.h"
#include "playback/Player.h"
#include "playback/TAudioHandler.h"
#include "playback/TMyQueue.h"
#include "settings/AudioSettingsPage.h"
#include "settings/TSettingsForm.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/AudioFixtures.h"

namespace {

// Ten seconds of quiet 16-bit stereo at 44.1 kHz.
QString writeQuietWav(const QString& path) {
  // The length is 10 seconds × 44,100 frames × 4 bytes, because a stereo frame holds two 16-bit
  // samples: 1,764,000 zero bytes in all.
  writeFileBytes(path, fixtures::makeWav(QByteArray(10 * 44100 * 4, '\0')));
  return path;
}

// Dialog and engine are fetched from the factory on every call, so the tests move the same
// controls and read the same engine that the window uses. Results are read back from the audio
// library rather than from the dialog, which shows that a setting travelled the whole way.
class AudioSettingsWindow : public MainWindowFixture {
 protected:
  TSettingsForm* dialog() { return GetFactory()->GetSettingsForm(); }
  TAudioHandler* engine() { return GetFactory()->GetAudioHandler(); }
  // Looks a control up by its object name and its type together. The check is EXPECT and not
  // ASSERT because a gtest ASSERT needs a function that returns void.
  template <class T>
  T* control(const char* name) {
    T* found = dialog()->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  void playSong(TMainForm& form, bool chosenByPlayer) {
    auto song = std::make_shared<TSong>(QStringLiteral("Quiet"), QStringLiteral("Artist"), QString(),
                                        writeQuietWav(settings.data.file("quiet.wav")), QString(), QString(),
                                        QString(), QStringLiteral("Pop"), 10, 3);
    // Whose choice the song was must be recorded before the start, since it decides which of the
    // two volume sliders applies when the volumes are separate.
    song->SetRandomSong(chosenByPlayer);
    form.Player().Queue().LockSongs();
    form.Player().Start().handleNormalSong(song);
    form.Player().Queue().UnlockSongs();
    ASSERT_NE(engine()->GetMainStream(), 0u);
  }
  // Asks the audio library for the parameters of each of the ten effect handles and cuts the gain
  // to a whole number. One unreadable band gives an empty list, which can equal none of the
  // ten-value expectations.
  std::vector<int> channelBands() {
    std::vector<int> bands;
    const TAudioHandler::EffectSet effects = engine()->EffectHandles();
    for (int band = 0; band < 10; ++band) {
      ParametricEqParameters parameters;
      if (!AudioLibrary::fxGetParameters(effects[band], &parameters)) return {};
      bands.push_back(int(parameters.gain));
    }
    return bands;
  }
  // The library counts the volume in hundredths of a slider step: 6000 reads back as 60. The
  // integer division drops any remainder.
  static int channelVolume() {
    return AudioLibrary::config(AudioLibrary::ConfigOption::GlobalStreamVolume) / 100;
  }
  // Qt emits activated only when the user picks an entry, not for setCurrentIndex, so the signal
  // is sent by hand to imitate the operator.
  void choosePreset(const char* name) {
    auto* presets = control<QComboBox>("equalizerComboBox");
    const int index = presets->findText(QString::fromLatin1(name));
    presets->setCurrentIndex(index);
    emit presets->activated(index);
  }
};

TEST_F(AudioSettingsWindow, TheDialogsControlsReachThePlayingSong) {
  TMainForm form;
  form.FormShow();
  playSong(form, false);

  choosePreset("Rock");
  EXPECT_EQ(channelBands(), (std::vector<int>{4, 3, -3, -4, -1, 2, 4, 5, 5, 5}));
  choosePreset("Center");
  EXPECT_EQ(channelBands(), std::vector<int>(10, 0));

  // One volume for all: the random slider follows the playback slider.
  auto* playback = control<TTouchTrackBar>("trackBarPlayback");
  playback->setValue(60);
  EXPECT_EQ(channelVolume(), 60);
  EXPECT_EQ(control<TTouchTrackBar>("trackBarRandomPlayback")->value(), 60);

  // The equaliser switch takes the bands off the channel and brings them back.
  auto* equalizer = control<QPushButton>("equalizerSlider");
  // A preset with non-zero bands is needed here: after "Center" all ten are 0, and restored bands
  // would look the same as reset ones.
  choosePreset("Bass");
  equalizer->click();
  EXPECT_EQ(engine()->EffectHandles(), TAudioHandler::EffectSet{});
  equalizer->click();
  EXPECT_EQ(channelBands(), (std::vector<int>{5, 5, 5, 3, 2, 0, -3, -5, -5, -5}));

  // A device past the engine's list leaves the combo on the one in use.
  auto* devices = control<QComboBox>("playbackComboBox");
  // The handler is called directly because the combo itself cannot offer a row past its end.
  // Device numbers start one above the rows, so device 1 belongs to row 0.
  dialog()->AudioPage().playbackComboBoxChange(devices->count() + 3);
  EXPECT_EQ(devices->currentIndex(), engine()->GetPlaybackDevice() - 1);

  // The preview switch frees the preview and shows the song list's buttons.
  auto* preview = control<QPushButton>("previewSlider");
  // A click toggles the switch, so it must be known to start unchecked.
  ASSERT_FALSE(preview->isChecked());
  EXPECT_FALSE(form.songControl()->ShowPreview()) << "the loaded switch is off";
  engine()->PreviewSong(settings.data.file("quiet.wav"), TEqualizerValues{});
  ASSERT_NE(engine()->GetPreviewStream(), 0u);
  preview->click();
  EXPECT_EQ(engine()->GetPreviewStream(), 0u);
  EXPECT_TRUE(form.songControl()->ShowPreview());
  form.CleanUp();
}

TEST_F(AudioSettingsWindow, SeparateVolumesKeepThePlayersOwnSongAtTheRandomSlider) {
  TMainForm form;
  form.FormShow();
  control<QPushButton>("separateRandomVolSlider")->click();
  playSong(form, true);
  control<TTouchTrackBar>("trackBarPlayback")->setValue(70);
  // Read after the playback slider has moved to 70, so a slider that wrongly reached this song
  // would show up as 70 here.
  const int before = channelVolume();
  control<TTouchTrackBar>("trackBarRandomPlayback")->setValue(40);
  EXPECT_NE(before, 70) << "the playback slider leaves the player's own song alone";
  EXPECT_EQ(channelVolume(), 40);
  form.CleanUp();
}

TEST_F(AudioSettingsWindow, SavedSoundSettingsPlayOnTheFirstSong) {
  const struct {
    const char* key;
    const char* value;
  } keys[] = {{"Config version", "5204"},        {"Slider80_Position", "-6"},    {"Slider16k_Position", "7"},
              {"SliderReverb_Position", "0"},    {"SliderVol_Position", "35"},   {"SliderRandomVol_Position", "35"},
              {"EqualizerEnabled", "1"},         {"NormalizerEnabled", "0"},     {"SeparateRandomVol", "0"}};
  // The values must be stored before the window is built and shown, since they are to arrive as
  // loaded settings and not as later changes.
  for (const auto& k : keys)
    TPropertyStorage::WriteString(QStringLiteral("SettingsForm"), QString::fromLatin1(k.key),
                                  QString::fromLatin1(k.value));
  TMainForm form;
  form.FormShow();
  EXPECT_EQ(control<TTouchTrackBar>("trackBar80")->value(), -6);
  EXPECT_EQ(control<TTouchTrackBar>("trackBarPlayback")->value(), 35);
  playSong(form, false);
  const std::vector<int> bands = channelBands();
  // A failed read gives an empty list, on which front() and back() are undefined, so the size is
  // asserted first. Band 0 belongs to the 80 slider and band 9 to the 16k slider; the different
  // values -6 and 7 would reveal a reversed order.
  ASSERT_EQ(bands.size(), 10u);
  EXPECT_EQ(bands.front(), -6);
  EXPECT_EQ(bands.back(), 7);
  EXPECT_EQ(channelVolume(), 35);
  form.CleanUp();
}

}  // namespace
