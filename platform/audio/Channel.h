#pragma once
// One channel of the library: a decoded file, a pushed stream or a pitch-shifted decode channel.
// It holds the decode-ahead buffer, the effect chain, the volume with its slide, the spectrum
// history and the position, and mixes itself into its device's output.
//
// Threads and locks:
// - lock() is the channel lock of the public API. User operations that change what the mixer
//   reads (effects, volume, seeking) hold it; the mixer only tries it and skips the channel for
//   one block when it is held for longer than a moment, so it never waits on user code.
// - The source (decoder) is used under sourceMutex_, by one decoder thread at a time, by seeks
//   and by reads of decode channels; the mixer never touches it.
// - The decode-ahead ring has one writer (whoever holds sourceMutex_ or, for push channels,
//   pushMutex_) and one reader (the mixer).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioEvent.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/ChannelSource.h"
#include "platform/audio/EffectChain.h"
#include "platform/audio/MixResampler.h"
#include "platform/audio/SampleRing.h"

class DeviceMixer;
class SyncDispatcher;

class Channel {
 public:
  enum class Kind { File, Push, Tempo };

  // The largest block the mixer asks of a channel: 10 ms at 44.1 kHz, so slides, equaliser and
  // volume changes take effect within that.
  static constexpr int kMaxMixFrames = 441;
  static constexpr int kSpectrumFrames = 4096;

  Channel(AudioHandle handle, Kind kind, uint32_t flags, int sampleRate, int channels, SyncDispatcher* syncs);
  ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  static int liveCount();

  AudioHandle handle() const { return handle_; }
  Kind kind() const { return kind_; }
  uint32_t flags() const { return flags_; }
  bool decodeOnly() const { return (flags_ & AudioFlags::kDecodeOnly) != 0; }
  bool autoFree() const { return (flags_ & AudioFlags::kAutoFree) != 0; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  int bytesPerFrame() const { return channels_ * 2; }

  void setSource(std::unique_ptr<ChannelSource> source);
  ChannelSource* source() { return source_.get(); }
  std::mutex& sourceMutex() { return sourceMutex_; }
  // Playing channels: the decode-ahead (or push) buffer of bufferMs and the mixer's buffers.
  bool prepareForPlayback(int bufferMs);

  std::recursive_mutex& lock() { return lock_; }

  // --- state
  ChannelState state() const { return state_.load(); }
  void setState(ChannelState state) { state_.store(state); }
  // Dead channels are freed or about to be: their handle no longer answers.
  bool dead() const { return dead_.load(); }
  void markDead() { dead_.store(true); }
  DeviceMixer* device() const { return device_.load(); }
  void setDevice(DeviceMixer* device) { device_.store(device); }

  int64_t lengthFrames() const;
  int64_t positionFrames() const { return positionFrames_.load(); }
  // Seeks the source and empties every buffer behind it. Takes the channel lock.
  bool seek(int64_t frame);

  // --- decoding ahead (decoder threads)
  // Tops the ring up from the source (or the push overflow); returns false when nothing was to do.
  // Without `wait` it leaves the channel to whoever else is decoding it.
  bool feed(int64_t maxFrames, bool wait = false);
  int64_t bufferCapacityFrames() const { return ring_.capacity(); }

  // --- network streams: a thread of their own reads ahead (a slow server must not hold up the
  // decoder threads of other channels).
  void startNetworkFeeding();
  void stopNetworkFeeding();
  bool networkFeeding() const { return networkThread_.joinable(); }
  // Waits until `frames` are buffered, the stream ended, or timeoutMs passed.
  bool waitForBuffered(int64_t frames, int timeoutMs);

  // The current text of a tag (empty when none). The returned pointer stays valid while the
  // channel lives: every text a channel ever had is kept.
  const char* tag(int type);
  bool sourceEnded() const { return sourceEnded_.load(); }

  // --- decode channels: frames after the effects (the caller holds nothing).
  int readProcessed(float* frames, int maxFrames);

  // --- push channels
  // 16-bit interleaved frames in; returns the bytes waiting beyond the playback buffer.
  int64_t put(const int16_t* samples, int64_t frames);
  int64_t bufferedFrames() const { return ring_.available(); }

  // --- attributes (under the channel lock)
  float volume() const { return volume_.load(); }
  void setVolume(float volume);
  void slideVolume(float target, int ms);
  bool sliding() const { return slideFramesLeft_.load() > 0; }

  // --- effects (under the channel lock)
  EffectChain& effects() { return effects_; }

  // The last kSpectrumFrames frames played, mono, oldest first (under the channel lock).
  void copySpectrumHistory(float* mono) const;

  // --- mixing thread
  // Adds up to frameCount stereo frames of this channel, times its volume and globalGain, to mix.
  void mixInto(float* mix, int frameCount, float globalGain);

  // --- sync thread: events the mixing thread kept because the sync queue was full, in the order
  // they were raised (slide ends before the end). Empties the store.
  struct KeptEvents {
    uint32_t slideEnds = 0;
    bool ended = false;
    uint64_t raisedAt = 0;  // of the first one
  };
  KeptEvents takeKeptEvents();

 private:
  bool tryLockForMixing();
  void recordHistory(const float* frames, int frameCount);
  void reachedEnd();
  // Mixing thread: a slide end or the end, kept here when the sync queue is full.
  void postFromMixer(const AudioEvent& event);
  // Other threads: metadata changes.
  void postSync(AudioSyncType type, uint32_t data);
  void updateTags();
  void runNetworkFeeding();

  const AudioHandle handle_;
  const Kind kind_;
  const uint32_t flags_;
  const int sampleRate_;
  const int channels_;
  SyncDispatcher* const syncs_;

  std::recursive_mutex lock_;
  std::mutex sourceMutex_;
  std::unique_ptr<ChannelSource> source_;

  std::atomic<ChannelState> state_{ChannelState::Stopped};
  std::atomic<bool> dead_{false};
  std::atomic<bool> sourceEnded_{false};
  std::atomic<DeviceMixer*> device_{nullptr};
  std::atomic<int64_t> positionFrames_{0};  // what has been heard (or pulled, on decode channels)
  int64_t consumedFrames_ = 0;              // mixer: frames taken from the ring since the last seek base

  SampleRing ring_;
  MixResampler resampler_;
  std::vector<float> sourceBlock_;  // mixer: frames from the ring, at the channel's format
  std::vector<float> outputBlock_;  // mixer: the same resampled to 44.1 kHz stereo
  std::vector<float> feedBlock_;    // decoder thread: frames from the source

  std::mutex pushMutex_;
  std::deque<float> pushOverflow_;

  EffectChain effects_;

  // Volume and its slide, advanced per output frame by the mixer.
  std::atomic<float> volume_{1.0f};
  float slideTarget_ = 1.0f;
  double slideStep_ = 0.0;
  std::atomic<int64_t> slideFramesLeft_{0};

  std::atomic<uint32_t> keptSlideEnds_{0};
  std::atomic<bool> keptEnd_{false};
  std::atomic<uint64_t> keptSince_{0};

  std::vector<float> history_;  // mono ring of the last kSpectrumFrames frames
  int historyPosition_ = 0;

  std::mutex tagMutex_;
  StreamTags tags_;
  std::deque<QByteArray> tagTexts_;  // every tag text handed out, kept for the channel's life

  std::mutex networkMutex_;
  std::condition_variable networkProgress_;
  bool networkStopping_ = false;
  std::thread networkThread_;
};
