#pragma once
// One line of a sound card as the settings dialog turns it: which line (the
// master output, the wave output, the line input, the recording input or the
// microphone), on which output device, its volume and its mute. Device 0 is the
// default device and device n the n-th output device; both 0 and 1 act on the
// first card. Every call goes to the mixer as it is now; nothing is cached
// but the choices. GUI thread only.

#include <QString>
#include <QtGlobal>

#include "platform/mixer/MixerElement.h"

class SoundMixer;

class TLineCombo {
 public:
  enum class LineType { SRC_LINE, SRC_MICROPHONE, SRC_WAVEOUT, DST_ANALOG, MasterOutPut };

  explicit TLineCombo(SoundMixer& mixer);
  TLineCombo(const TLineCombo&) = delete;
  TLineCombo& operator=(const TLineCombo&) = delete;

  LineType Line() const { return line_; }
  void SetLineType(LineType line) { line_ = line; }
  // The line's component type number as the settings file and the log know it:
  // SRC_LINE 4098, SRC_MICROPHONE 4099, SRC_WAVEOUT 4104, DST_ANALOG 7, MasterOutPut 4.
  int SetLine() const;

  int Device() const { return device_; }
  void SetDevice(int device) { device_ = device; }
  // The card the line is on: devices 0 and 1 are card 0, device n >= 2 is card n - 1.
  int FixDev() const;

  bool Mute() const { return mute_; }
  // Keeps the choice and mutes or unmutes the line on the card.
  void SetMute(bool mute);

  QString DeviceDescription() { return GetDeviceDescription(); }
  // "Default Device" for device 0, else the card's name, or
  // "No valid DirectSound Device" when the device has no card.
  QString GetDeviceDescription();

  // Each is false (0) without any card or when the card lacks the line; they
  // report the mixer's set or read.
  bool SetVolume(quint16 value);
  quint16 GetVolume();
  bool SetVolumeMute(bool mute);

  int GetDeviceCount();
  // Sets the master output (the wave output) of every device to value; the
  // chosen line and device stay as they were.
  void SetAllVolMaster(quint16 value);
  void SetAllVolMp3(quint16 value);

  // The component's start hook. The mixer needs no start: each call opens the
  // card and closes it again, so this does nothing.
  void Start() {}

 private:
  MixerElement element() const;
  void setAllDevices(LineType line, quint16 value);

  SoundMixer& mixer_;
  LineType line_ = LineType::MasterOutPut;
  int device_ = 0;
  bool mute_ = false;
};
