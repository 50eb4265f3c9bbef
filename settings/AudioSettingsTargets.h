#pragma once
// What the audio pages of the settings dialog change outside the dialog: the engine's devices and
// the song list's pre-listen buttons. The main window implements it and hands it to the dialog;
// until then the device and preview choices stay on the page only.

class AudioSettingsTargets {
 public:
  virtual ~AudioSettingsTargets() = default;

  // Moves playback (or the pre-listen) to a device, numbered from 1; answers the device in use
  // afterwards, which differs when the wanted one could not be opened.
  virtual int SetPlaybackDevice(int device) = 0;
  virtual int SetPreviewDevice(int device) = 0;
  // The pre-listen stops and is freed; the song list shows its preview buttons exactly when on.
  virtual void PreviewSwitched(bool on) = 0;
};
