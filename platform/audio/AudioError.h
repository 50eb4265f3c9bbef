#pragma once
// Error codes of the audio library, numbered as the engine's error table expects them. Every
// operation sets the calling thread's code, so a failure read right after the call is the caller's.

#include <QString>

enum class AudioError : int {
  Ok = 0,
  Memory = 1,
  FileOpen = 2,
  Driver = 3,
  BufferLost = 4,
  Handle = 5,
  Format = 6,
  Position = 7,
  Init = 8,
  Start = 9,
  Already = 14,
  NotPaused = 16,
  NoChannel = 18,
  IllegalType = 19,
  IllegalParam = 20,
  No3D = 21,
  NoEax = 22,
  Device = 23,
  NotPlaying = 24,
  Frequency = 25,
  NotFile = 27,
  NoHardware = 29,
  Empty = 31,
  NoNet = 32,
  Create = 33,
  NoFx = 34,
  Playing = 35,
  NotAvailable = 37,
  Decode = 38,
  DirectX = 39,
  Timeout = 40,
  FileFormat = 41,
  Speaker = 42,
  Unknown = -1,
};

namespace AudioErrors {

// The calling thread's last error code, as an int for the engine's tables.
int last();
void set(AudioError code);

// Sets the code and returns `result`, so failures read as one line: `return fail(AudioError::Handle, 0);`
template <typename T>
T fail(AudioError code, T result) {
  set(code);
  return result;
}

// A short English name of the code for log lines ("unsupported file format").
QString describe(int code);

}  // namespace AudioErrors
