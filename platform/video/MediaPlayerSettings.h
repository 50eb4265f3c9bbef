#pragma once
// The settings object of a media player control.

class MediaPlayerSettings {
 public:
  virtual ~MediaPlayerSettings() = default;
  // 0 to 100; values outside are clamped.
  virtual void setVolume(int volume) = 0;
  virtual int volume() const = 0;
};
