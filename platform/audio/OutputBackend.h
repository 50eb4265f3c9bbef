#pragma once
// Where a device's mixed sound goes: a sound-server output (SDL2) or the "No sound" device.
// The backend pulls: it calls render with a buffer to fill with interleaved float stereo frames at
// kOutputRate, from its own real-time thread. Render answers whether the device has sound to make
// (a channel plays on it); a backend that can rest may stop pulling on false until wake().

#include <QString>

class OutputBackend {
 public:
  static constexpr int kOutputRate = 44100;
  static constexpr int kOutputChannels = 2;

  using RenderFunction = bool (*)(void* context, float* frames, int frameCount);

  virtual ~OutputBackend() = default;

  // Opens the output and starts pulling; false when it cannot be opened.
  virtual bool open(RenderFunction render, void* context) = 0;
  // Stops pulling; render is not called after this returns.
  virtual void close() = 0;
  // Something may have begun to play: a backend resting since render answered false pulls again.
  virtual void wake() = 0;
};
