#pragma once
// Values shared by the audio library's operations: handles, flags, attributes, sync types and the
// effect parameter records. The numbers are the ones the playback engine passes as they stand.

#include <QString>
#include <cstdint>
#include <functional>

// A channel, sync, DSP or effect. 0 means none; handles are never reused within a run.
using AudioHandle = uint32_t;

namespace AudioFlags {
constexpr uint32_t kMono = 0x2;             // decode to one channel
constexpr uint32_t kLoop = 0x4;             // accepted for URL streams; files do not loop
constexpr uint32_t kPrescan = 0x20000;      // walk the whole file first: exact length and seeking
constexpr uint32_t kAutoFree = 0x40000;     // free the channel when it has played to its end
constexpr uint32_t kDecodeOnly = 0x200000;  // never played; its data is pulled with readDecoded()
constexpr uint32_t kFreeSource = 0x10000;   // tempo channel: free the decode channel with it
constexpr uint32_t kStatus = 0x800000;      // URL streams: the server status is kept (accepted)
}  // namespace AudioFlags

enum class AudioAttribute : uint32_t {
  Volume = 2,            // 0..1
  TempoPitch = 0x10001,  // semitones, tempo channels only
};

enum class AudioSyncType : uint32_t {
  End = 2,                   // the channel played to its end (data 0)
  SlideEnd = 5,              // an attribute slide completed (data = the attribute)
  Free = 8,                  // the channel was freed, by a call or by its own end (data 0)
  MetaMixTime = 0x40000004,  // stream-title metadata changed
  WmaMeta = 0x10101,         // WMA stream metadata changed
};

enum class AudioFxType : int {
  ParametricEq = 7,
  Reverb = 8,
};

// Tags of a stream, by the engine's numbers.
enum class AudioTagType : int { Ogg = 2, Http = 3, Icy = 4, Meta = 5 };

enum class ChannelState : int { Stopped = 0, Playing = 1, Stalled = 2, Paused = 3 };

struct AudioDeviceInfo {
  QString name;
  QString driver;
  uint32_t flags = 0;  // kEnabled | kDefault | kInitialised
  static constexpr uint32_t kEnabled = 1;
  static constexpr uint32_t kDefault = 2;
  static constexpr uint32_t kInitialised = 4;
};

// Called on the library's sync thread, never on the mixing thread; it may free its channel.
using AudioSyncProc = std::function<void(AudioHandle sync, AudioHandle channel, uint32_t data)>;

// A DSP over float frames (interleaved, full scale ±1) at the channel's rate; runs on the mixing
// thread, so it must not lock, allocate, log or touch files.
using AudioDspProc =
    std::function<void(AudioHandle dsp, AudioHandle channel, float* frames, int frameCount, int channels)>;
