#pragma once
// What the volume dialog mirrors: the settings dialog's volumes (the model its
// sliders move, whose handlers apply every change), its microphone slider and
// its saving. The main window hands the settings dialog over through an
// adapter (MainFormVolumePartner); tests give the dialog a fake.

class AudioValues;

class VolumeDialogPartner {
 public:
  virtual ~VolumeDialogPartner() = default;
  virtual AudioValues& Volumes() = 0;
  // The settings dialog's microphone slider, whose handler sets the microphone line.
  virtual int MicrophonePosition() = 0;
  virtual void SetMicrophonePosition(int position) = 0;
  // The microphone line can be set: its slider is enabled in both windows.
  virtual bool MicrophoneAvailable() = 0;
  virtual void SaveSettings() = 0;
};
