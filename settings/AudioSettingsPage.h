#pragma once
// The "Equalizer" and "Audio Settings" pages: their sliders, switches and combos bound to the
// sound values both ways. A slider moved by hand moves the model; a model moved by code (a
// preset, a volume key, a remote client, the saved settings) moves the slider without running
// anything twice, since what a value does to the sound is the playback's own business.

#include <QObject>
#include <QString>

#include "playback/AudioValues.h"

class AudioSettingsTargets;
class QComboBox;
class TTouchTrackBar;
namespace Ui {
class TSettingsForm;
}

class AudioSettingsPage : public QObject {
  Q_OBJECT
 public:
  // The widgets and the values outlive the page.
  AudioSettingsPage(Ui::TSettingsForm& ui, AudioValues& values, QObject* parent = nullptr);

  // Null until the main window exists.
  void SetTargets(AudioSettingsTargets* targets) { targets_ = targets; }
  // The slider of a value; null for a value without one.
  TTouchTrackBar* Slider(int value) const;
  // Once the saved settings are loaded: the random slider and the song list's preview buttons
  // take the loaded switch states.
  void ApplyLoadedStates();

  void equalizerComboBoxChange(int index);
  void equalizerSliderStateChanged(bool on);
  void normalizerSliderStateChanged(bool on);
  // Off: the random-playback slider takes the playback position, hides its value and is
  // disabled; on: it is enabled and shows its value.
  void separateRandomVolSliderStateChanged(bool on);
  // Item i is device i + 1; a device the engine cannot open leaves the combo on the one in use.
  void playbackComboBoxChange(int index);
  void playlistPlaybackComboBoxChange(int index);
  void previewSliderStateChanged(bool on);

 private:
  void bindSlider(int value);
  void sliderMoved(int value, int position);
  void onPositionChanged(int value, int position);
  void onSwitchChanged(AudioValues::Switch which, bool on);
  void showEqualizerSwitch(bool on);
  void showRandomSlider(bool separate);
  void chooseDevice(QComboBox* combo, int index, bool preview);

  Ui::TSettingsForm& ui_;
  AudioValues& values_;
  AudioSettingsTargets* targets_ = nullptr;
};
