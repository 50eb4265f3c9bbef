/*
 * Binds the sliders, switches and combos of the sound pages to AudioValues in both directions. A
 * hand movement goes from the widget's signal through a handler into the values; a change of the
 * values comes back through onPositionChanged or onSwitchChanged, which set the widget with its
 * signals blocked so that the round ends there. Device and preview choices bypass the values and
 * go to targets_, which may still be null.
 */
#include "settings/AudioSettingsPage.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "controls/TTouchTrackBar.h"
#include "platform/log/Log.h"
#include "settings/AudioSettingsTargets.h"
#include "ui_TSettingsForm.h"

AudioSettingsPage::AudioSettingsPage(Ui::TSettingsForm& ui, AudioValues& values, QObject* parent)
    : QObject(parent), ui_(ui), values_(values) {
  // Tries every value number; bindSlider passes over those that have no slider.
  for (int value = 0; value < AudioValues::kValueCount; ++value) bindSlider(value);
  connect(&values_, &AudioValues::PositionChanged, this, &AudioSettingsPage::onPositionChanged);
  connect(&values_, &AudioValues::SwitchChanged, this, &AudioSettingsPage::onSwitchChanged);

  // The buttons take their states before their toggled signals are connected, so opening the page
  // does not run the handlers or write to the log. What the handlers would have shown, the caption
  // and the random slider's state, is therefore set directly.
  ui_.equalizerSlider->setChecked(values_.IsEqualizerOn());
  showEqualizerSwitch(values_.IsEqualizerOn());
  ui_.normalizerSlider->setChecked(values_.IsNormalizerOn());
  ui_.separateRandomVolSlider->setChecked(values_.IsSeparateRandomVolume());
  showRandomSlider(values_.IsSeparateRandomVolume());
  connect(ui_.equalizerSlider, &QPushButton::toggled, this, &AudioSettingsPage::equalizerSliderStateChanged);
  connect(ui_.normalizerSlider, &QPushButton::toggled, this, &AudioSettingsPage::normalizerSliderStateChanged);
  connect(ui_.separateRandomVolSlider, &QPushButton::toggled, this,
          &AudioSettingsPage::separateRandomVolSliderStateChanged);
  connect(ui_.previewSlider, &QPushButton::toggled, this, &AudioSettingsPage::previewSliderStateChanged);
  // Chosen by hand only: filling the combos and setting the saved devices run nothing.
  connect(ui_.equalizerComboBox, &QComboBox::activated, this, &AudioSettingsPage::equalizerComboBoxChange);
  connect(ui_.playbackComboBox, &QComboBox::activated, this, &AudioSettingsPage::playbackComboBoxChange);
  connect(ui_.playlistPlaybackComboBox, &QComboBox::activated, this,
          &AudioSettingsPage::playlistPlaybackComboBoxChange);
}

TTouchTrackBar* AudioSettingsPage::Slider(int value) const {
  TTouchTrackBar* const bands[] = {ui_.trackBar80, ui_.trackBar170, ui_.trackBar310, ui_.trackBar600,
                                   ui_.trackBar1k, ui_.trackBar3k,  ui_.trackBar6k,  ui_.trackBar12k,
                                   ui_.trackBar14k, ui_.trackBar16k};
  // The value itself is the array index, which relies on Band80 being 0 and on the bands being
  // numbered in the order of this array.
  if (value >= AudioValues::Band80 && value <= AudioValues::Band16k) return bands[value];
  switch (value) {
    case AudioValues::Reverb: return ui_.trackBarReverb;
    case AudioValues::Master: return ui_.trackBarMaster;
    case AudioValues::FadeTime: return ui_.trackBarFadeTime;
    case AudioValues::Overlap: return ui_.trackBarOverlap;
    case AudioValues::Playback: return ui_.trackBarPlayback;
    case AudioValues::RandomPlayback: return ui_.trackBarRandomPlayback;
    default: return nullptr;
  }
}

void AudioSettingsPage::bindSlider(int value) {
  TTouchTrackBar* slider = Slider(value);
  if (!slider) return;
  // The range has to come before the value, since a QSlider clamps a value to the range it has at
  // that moment.
  slider->setRange(AudioValues::Minimum(value), AudioValues::Maximum(value));
  // The bands, the reverb and the master volume carry their engine parameter's number.
  if (value <= AudioValues::Master) slider->setProperty("Tag", value);
  {
    const QSignalBlocker quiet(slider);
    slider->setValue(values_.Position(value));
  }
  // One handler serves all sliders, so the lambda carries along which value this slider stands
  // for.
  connect(slider, &QSlider::valueChanged, this, [this, value](int position) { sliderMoved(value, position); });
}

// Works in two passes when the position lies between steps. If the nearest step to 13 is 15,
// setValue(15) emits valueChanged again, the nested call finds 15 already on a step and stores it,
// and the outer call returns without storing 13.
void AudioSettingsPage::sliderMoved(int value, int position) {
  TTouchTrackBar* slider = Slider(value);
  // A finger lands between the steps; the slider stops on the nearest one.
  const int snapped = slider->NearestStep(position);
  if (snapped != position) {
    slider->setValue(snapped);
    return;
  }
  values_.SetPosition(value, position);
}

void AudioSettingsPage::onPositionChanged(int value, int position) {
  TTouchTrackBar* slider = Slider(value);
  // After a hand movement the slider already stands at the position, so the echo from the values
  // stops here.
  if (!slider || slider->value() == position) return;
  // With the signal blocked, sliderMoved does not run, so a position set by code is shown as it
  // is, even between two steps, and is not snapped and written back.
  const QSignalBlocker quiet(slider);
  slider->setValue(position);
}

void AudioSettingsPage::onSwitchChanged(AudioValues::Switch which, bool on) {
  QPushButton* button = which == AudioValues::Switch::Equalizer    ? ui_.equalizerSlider
                        : which == AudioValues::Switch::Normalizer ? ui_.normalizerSlider
                                                                   : ui_.separateRandomVolSlider;
  {
    const QSignalBlocker quiet(button);
    button->setChecked(on);
  }
  // Blocking toggled also keeps the button's own handler from running, so the caption and the
  // random slider have to be updated here.
  if (which == AudioValues::Switch::Equalizer) showEqualizerSwitch(on);
  if (which == AudioValues::Switch::SeparateRandomVolume) showRandomSlider(on);
}

// Calls the handlers directly, because a button that already has the loaded state would emit no
// toggled signal. Targets must be set before this, or the preview state does not reach the song
// list.
void AudioSettingsPage::ApplyLoadedStates() {
  separateRandomVolSliderStateChanged(values_.IsSeparateRandomVolume());
  previewSliderStateChanged(ui_.previewSlider->isChecked());
}

void AudioSettingsPage::equalizerComboBoxChange(int index) {
  Log::message(QStringLiteral("Settings: Equalizer preset <%1>").arg(ui_.equalizerComboBox->itemText(index)));
  // The preset is looked up by the text shown in the combo, not by its index, so the item texts
  // have to be names that ApplyEqualizerPreset knows.
  values_.ApplyEqualizerPreset(ui_.equalizerComboBox->itemText(index));
}

void AudioSettingsPage::equalizerSliderStateChanged(bool on) {
  Log::message(QStringLiteral("Settings: Equalizer %1").arg(on ? QStringLiteral("on") : QStringLiteral("off")));
  showEqualizerSwitch(on);
  values_.SetEqualizerOn(on);
}

void AudioSettingsPage::normalizerSliderStateChanged(bool on) {
  Log::message(QStringLiteral("Settings: Normalizer %1").arg(on ? QStringLiteral("on") : QStringLiteral("off")));
  values_.SetNormalizerOn(on);
}

void AudioSettingsPage::separateRandomVolSliderStateChanged(bool on) {
  // Differs only when called directly, not from the button's own signal; blocking keeps the
  // correction from calling this method a second time.
  if (ui_.separateRandomVolSlider->isChecked() != on) {
    const QSignalBlocker quiet(ui_.separateRandomVolSlider);
    ui_.separateRandomVolSlider->setChecked(on);
  }
  values_.SetSeparateRandomVolume(on);
  // The random position is overwritten, not remembered: with playback at 70 and random at 40,
  // switching off sets random to 70, and switching on again does not bring 40 back.
  if (!on) values_.SetPosition(AudioValues::RandomPlayback, values_.Position(AudioValues::Playback));
  showRandomSlider(on);
}

void AudioSettingsPage::showEqualizerSwitch(bool on) {
  ui_.equalizerSlider->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
}

void AudioSettingsPage::showRandomSlider(bool separate) {
  ui_.trackBarRandomPlayback->setEnabled(separate);
  ui_.trackBarRandomPlayback->SetShowValues(separate);
}

void AudioSettingsPage::playbackComboBoxChange(int index) { chooseDevice(ui_.playbackComboBox, index, false); }

void AudioSettingsPage::playlistPlaybackComboBoxChange(int index) {
  chooseDevice(ui_.playlistPlaybackComboBox, index, true);
}

void AudioSettingsPage::chooseDevice(QComboBox* combo, int index, bool preview) {
  // Without targets the combo keeps the new choice although no device was changed.
  if (!targets_) {
    Log::error(QStringLiteral("Settings: No player to move to device %1 yet").arg(index + 1));
    return;
  }
  const int wanted = index + 1;
  const int used = preview ? targets_->SetPreviewDevice(wanted) : targets_->SetPlaybackDevice(wanted);
  Log::message(QStringLiteral("Settings: %1 device %2 chosen, %3 in use")
                   .arg(preview ? QStringLiteral("Preview") : QStringLiteral("Playback"))
                   .arg(wanted)
                   .arg(used));
  // The combo is put back only when another device was opened: if item 3 (device 4) is chosen and
  // device 1 stays in use, it returns to item 0.
  if (used == wanted) return;
  const QSignalBlocker quiet(combo);
  combo->setCurrentIndex(used - 1);
}

void AudioSettingsPage::previewSliderStateChanged(bool on) {
  if (targets_) targets_->PreviewSwitched(on);
}
