#pragma once
// The audio library of the player: output devices, channels that play files or pushed sound,
// decode-only channels for scanning, attributes with slides, syncs, DSP and effects, and the
// spectrum. Every playback part uses only this header.
//
// Units: "bytes" are 16-bit interleaved samples at the channel's own rate and channel count
// (176400 per second for 44.1 kHz stereo), counted in 64 bits. Each call sets the calling
// thread's error code (AudioErrors::last(), numbered as in AudioError.h): failures return 0
// handles, false, or -1 counts.
//
// Threads: callable from any thread. Sync callbacks run on one library thread of their own; the
// mixing thread never calls user code other than DSP procedures and effects.

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio/AudioError.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/ChannelEffect.h"
#include "platform/audio/dsp/ParametricEqBand.h"
#include "platform/audio/dsp/Reverb.h"

class NullOutputBackend;
class OutputBackendFactory;

namespace AudioLibrary {

// --- Library ---------------------------------------------------------------------------------
// Major.minor in the high 16 bits: 0x0204.
uint32_t version();
// Decoders are all built in; kept so callers can log what they asked for. Always returns 0.
uint32_t loadPlugin(const QString& fileName);

enum class ConfigOption : int {
  PlaybackBufferMs = 0,    // decode-ahead of playing channels and size of push buffers (5000)
  UpdatePeriodMs = 1,      // how often the decoder threads top the buffers up (50)
  GlobalStreamVolume = 5,  // 0..10000, scales every playing channel of the process
  NetTimeoutMs = 11,       // 10000
  NetBufferMs = 12,        // 10000
  NetPlaylist = 21,        // 0..2
  UpdateThreads = 24,      // decoder threads (4); read when the first channel is created
};
bool setConfig(ConfigOption option, int value);
int config(ConfigOption option);

// Frees every device and channel and stops the library's threads (tests, process exit).
void shutdown();

// --- Devices ----------------------------------------------------------------------------------
// Devices are numbered from 1: the system's default output ("Default"), the named outputs of the
// sound server, then "No sound". With QORVANE_AUDIO=null in the environment "No sound" is the only
// device. Asking for device 1 reads the outputs afresh; numbers already listed never change.
bool deviceInfo(int device, AudioDeviceInfo* info);
// Opens a device (44100 Hz float stereo output) and makes it the calling thread's current one.
bool init(int device, int frequency = 44100, uint32_t flags = 0);
// Always 9, above the version the engine asks for.
int directSoundVersion();
bool setDevice(int device);  // the calling thread's current device
int device();                // the calling thread's current device, -1 when none is open
bool freeDevice();           // the current device and every channel on it
bool start();                // current device: resume mixing
bool stop();                 // current device: pause mixing, positions stop
bool pause();                // as stop()
float volume();              // current device's software master gain 0..1, -1 on error
bool setVolume(float volume);

// "No sound" devices run on the steady clock by default. A test switches new ones to a virtual
// clock that only advances through NullOutputBackend::advance(), which renders synchronously.
void setNullDeviceVirtualClock(bool virtualClock);
// The backend of an open device when it is a "No sound" one (capture, virtual clock), or null.
NullOutputBackend* nullOutput(int device);
// Outputs from elsewhere than the sound server (tests script devices this way); null goes back to
// the sound server. Takes effect at the next enumeration after shutdown().
void setOutputBackendFactory(std::shared_ptr<OutputBackendFactory> factory);

// --- Channels ---------------------------------------------------------------------------------
// A file stream on the current device (or no device with kDecodeOnly). UTF-8 path of a local
// file; a network address is refused (FileOpen). Flags from AudioFlags. Returns the handle or 0
// (FileOpen, FileFormat, Init).
// cancel, when given, gives the open up while it reads true (NoNet), here and below.
AudioHandle createFileStream(const QString& path, uint32_t flags, const std::atomic<bool>* cancel = nullptr);
// A stream from the network (http, https, mmsh...): asks for ICY titles, gives up after the
// network time-out, follows .pls/.m3u/.asx playlists (NetPlaylist >= 1; file streams follow
// local playlists with NetPlaylist 2), buffers NetBufferMs and returns once three quarters of
// that is filled. Blocks the calling thread while it connects. A local path is refused at once
// (FileOpen). Returns the handle or 0 (NoNet, Timeout, FileFormat, FileOpen).
AudioHandle createUrlStream(const QString& url, uint32_t flags, const std::atomic<bool>* cancel = nullptr);
// Windows Media (ASF/WMA) content only, from a local file or the network; "mms://" is tried as
// "mmsh://", then "mmst://". Playlists are not followed. Returns the handle or 0.
AudioHandle createWmaStream(const QString& location, uint32_t flags, const std::atomic<bool>* cancel = nullptr);
// A tracker module (MOD, XM, IT, S3M...): the same decoder path as file streams.
AudioHandle loadModule(const QString& path, uint32_t flags);
// A channel that plays the 16-bit interleaved frames put into it.
AudioHandle createPushStream(int frequency, int channels, uint32_t flags);
// Queues 16-bit interleaved bytes. The playback buffer holds PlaybackBufferMs of sound; what does
// not fit waits in an overflow queue. Returns the bytes waiting beyond the playback buffer, -1 on
// error.
int64_t putData(AudioHandle push, const void* data, int64_t bytes);
// A channel that plays a decode-only channel with pitch shifting (SoundTouch). With kFreeSource
// the source is freed with it.
AudioHandle createTempoStream(AudioHandle decodeChannel, uint32_t flags);

bool play(AudioHandle channel, bool restart = false);
bool stopChannel(AudioHandle channel);
// Freeing 0 or a freed handle is harmless (false, Handle error).
bool freeChannel(AudioHandle channel);
ChannelState isActive(AudioHandle channel);
bool moveToDevice(AudioHandle channel, int device);
int channelDevice(AudioHandle channel);

// Format of a channel: rate, channel count.
bool channelFormat(AudioHandle channel, int* frequency, int* channels);
int64_t length(AudioHandle channel);    // bytes, -1 when unknown
int64_t position(AudioHandle channel);  // bytes played (or pulled, on decode channels)
bool setPosition(AudioHandle channel, int64_t bytes);
double bytesToSeconds(AudioHandle channel, int64_t bytes);
int64_t secondsToBytes(AudioHandle channel, double seconds);

// Decode channels: up to `bytes` of 16-bit samples after the channel's DSP and effects; returns
// the bytes written (0 at the end, -1 on error). Not on playing channels (NotAvailable error).
int64_t readDecoded(AudioHandle channel, void* buffer, int64_t bytes);
// Playing channels: bytes waiting in the playback buffer (what a push channel holds buffered).
int64_t bytesAvailable(AudioHandle channel);
// 2048 magnitudes of a 4096-point FFT (Hann window, mono mix) of the last frames the channel
// played; a full-scale sine peaks near 1.0. Returns the bytes those frames hold, -1 on error.
int64_t readFft(AudioHandle channel, float* magnitudes2048);
// Up to kRecentFrames of the last frames the channel played, oldest first, from the history the
// FFT reads. The history keeps the mono mix only, so *channels is always 1. Returns the frames
// written, -1 on error.
constexpr int kRecentFrames = 4096;
int64_t readRecentFrames(AudioHandle channel, float* frames, int maxFrames, int* channels);

// The data operation by mode, as the engine passes it: 0x80000004 FFT into 2048 floats, 0 (with no
// buffer) the available bytes, any other value a byte count of decoded 16-bit data.
constexpr uint32_t kDataAvailable = 0;
constexpr uint32_t kDataFft4096 = 0x80000004;
int64_t getData(AudioHandle channel, void* buffer, uint32_t lengthOrMode);

// The channel lock: while held, the mixer leaves the channel alone (re-entrant, same thread).
bool lockChannel(AudioHandle channel, bool lock);

// --- Attributes, syncs -------------------------------------------------------------------------
bool setAttribute(AudioHandle channel, AudioAttribute attribute, float value);
bool getAttribute(AudioHandle channel, AudioAttribute attribute, float* value);
// Linear slide from the current value to `value` over ms of played time; 0 ms sets at once.
bool slideAttribute(AudioHandle channel, AudioAttribute attribute, float value, int ms);
bool isSliding(AudioHandle channel, AudioAttribute attribute);
AudioHandle setSync(AudioHandle channel, AudioSyncType type, uint64_t param, AudioSyncProc proc);
bool removeSync(AudioHandle channel, AudioHandle sync);
// Blocks until every sync raised so far has been delivered (tests; returns at once when called
// from a sync callback).
void waitForSyncs();

// --- DSP and effects ---------------------------------------------------------------------------
// Higher priority runs first; equal priorities run in the order they were set.
AudioHandle setDsp(AudioHandle channel, AudioDspProc proc, int priority);
bool removeDsp(AudioHandle channel, AudioHandle dsp);
// An equaliser band (FX 7) or the reverb (FX 8).
AudioHandle setFx(AudioHandle channel, AudioFxType type, int priority);
// Any other effect object (the chain calls prepare() once, then process()).
AudioHandle setEffect(AudioHandle channel, std::shared_ptr<ChannelEffect> effect, int priority);
bool removeFx(AudioHandle channel, AudioHandle fx);
// Records outside the effect's ranges are refused (IllegalParam).
bool fxSetParameters(AudioHandle fx, const ParametricEqParameters& parameters);
bool fxGetParameters(AudioHandle fx, ParametricEqParameters* parameters);
bool fxSetParameters(AudioHandle fx, const ReverbParameters& parameters);
bool fxGetParameters(AudioHandle fx, ReverbParameters* parameters);

// --- Tags ---------------------------------------------------------------------------------------
// The tag text of a stream, or null when it has none: Meta "StreamTitle='...';" of a radio
// stream, Icy (and Http) its response headers as NUL-ended entries, Ogg the "key=value"
// comments of any stream as NUL-ended entries. The text stays valid while the channel lives.
const char* tags(AudioHandle channel, AudioTagType type);

// --- Diagnostics --------------------------------------------------------------------------------
// Channels alive in the process (created and not yet destroyed), for leak tests.
int liveChannelCount();

}  // namespace AudioLibrary
