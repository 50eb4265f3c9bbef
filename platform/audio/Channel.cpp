/*
 * Sound moves through a channel in two halves joined by a ring. Decoder threads, or the channel's
 * own network thread, call feed() to fill the ring from the source, while mixInto() drains it
 * through effects, history, resampler and volume into the device's block. Pushed sound enters the
 * ring through put(), and what does not fit waits in an overflow that feed() empties later. Decode
 * channels bypass the ring: readProcessed() pulls straight from the source. A playing channel
 * needs prepareForPlayback() before it is mixed, and a seek takes the channel lock before the
 * source lock.
 */
#include "platform/audio/Channel.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio/AudioConfig.h"
#include "platform/audio/OutputBackend.h"
#include "platform/audio/SyncDispatcher.h"

namespace {
std::atomic<int> liveChannels{0};

// How long the mixer keeps trying a held channel lock before it skips the channel for one block:
// user code holds it for microseconds (attaching an effect, copying the spectrum history).
constexpr int kLockAttempts = 200;

// Frames the decoder threads decode per call of the source.
constexpr int kFeedBlockFrames = 4096;
}  // namespace

Channel::Channel(AudioHandle handle, Kind kind, uint32_t flags, int sampleRate, int channels,
                 SyncDispatcher* syncs)
    : handle_(handle),
      kind_(kind),
      flags_(flags),
      sampleRate_(sampleRate),
      channels_(channels),
      syncs_(syncs) {
  // The history starts as silence, so a spectrum taken before kSpectrumFrames frames have played
  // holds zeros for the missing part.
  liveChannels.fetch_add(1);
  history_.assign(kSpectrumFrames, 0.0f);
  feedBlock_.resize(static_cast<size_t>(kFeedBlockFrames) * channels_);
}

Channel::~Channel() {
  // The network thread uses the members below, so it must be joined before they go; destroying a
  // std::thread that is still joinable would also end the process.
  stopNetworkFeeding();
  liveChannels.fetch_sub(1);
}

int Channel::liveCount() { return liveChannels.load(); }

// Takes no lock, so it must run before a decoder thread or a seek can reach the channel.
void Channel::setSource(std::unique_ptr<ChannelSource> source) { source_ = std::move(source); }

bool Channel::prepareForPlayback(int bufferMs) {
  // The ring holds at least one mixer block: 5 ms at 44100 Hz would be 220 frames and is raised to
  // 441, while 500 ms at 48000 Hz gives 24000.
  const int64_t bufferFrames =
      std::max<int64_t>(static_cast<int64_t>(bufferMs) * sampleRate_ / 1000, kMaxMixFrames);
  ring_.allocate(bufferFrames, channels_);
  // Input for one mixer block, with room for the resampler's rounding.
  const int maxInput = static_cast<int>(std::ceil(static_cast<double>(kMaxMixFrames) * sampleRate_ /
                                                  OutputBackend::kOutputRate)) +
                       8;
  // At 48000 Hz a full block takes 441 * 48000 / 44100 = 480 input frames, so with the spare 8
  // this holds 488 frames. Both blocks are sized here so that mixing does not allocate.
  sourceBlock_.assign(static_cast<size_t>(maxInput) * channels_, 0.0f);
  outputBlock_.assign(static_cast<size_t>(kMaxMixFrames) * OutputBackend::kOutputChannels, 0.0f);
  return resampler_.prepare(sampleRate_, channels_, maxInput);
}

int64_t Channel::lengthFrames() const { return source_ ? source_->lengthFrames() : -1; }

// The channel lock keeps the mixer out and the source lock keeps decoders out while both sides of
// the ring are emptied. When the source refuses, false is returned before any buffer or position
// is touched.
bool Channel::seek(int64_t frame) {
  std::lock_guard<std::recursive_mutex> channelGuard(lock_);
  std::lock_guard<std::mutex> sourceGuard(sourceMutex_);
  if (!source_ || !source_->seek(frame)) return false;
  ring_.reset();
  if (!decodeOnly()) resampler_.reset();
  effects_.reset();
  // Clearing this lets feed() decode again after the source had run out.
  sourceEnded_.store(false);
  // The mixer counts on from this base, so its next position is relative to the new place.
  consumedFrames_ = frame;
  positionFrames_.store(frame);
  return true;
}

// Push channels ignore both arguments and move as much overflow as the ring has room for. For the
// others a negative maxFrames allows up to one whole ring.
bool Channel::feed(int64_t maxFrames, bool wait) {
  if (kind_ == Kind::Push) {
    std::lock_guard<std::mutex> guard(pushMutex_);
    if (pushOverflow_.empty()) return false;
    // The overflow counts samples, the ring frames: 12000 stereo samples are 6000 frames, moved as
    // 4096 and then 1904 if the ring has the space.
    const int64_t room =
        std::min<int64_t>(ring_.space(), static_cast<int64_t>(pushOverflow_.size()) / channels_);
    for (int64_t done = 0; done < room;) {
      const int64_t count = std::min<int64_t>(room - done, kFeedBlockFrames);
      std::copy_n(pushOverflow_.begin(), count * channels_, feedBlock_.begin());
      pushOverflow_.erase(pushOverflow_.begin(), pushOverflow_.begin() + count * channels_);
      ring_.write(feedBlock_.data(), count);
      done += count;
    }
    return room > 0;
  }
  if (!source_ || sourceEnded_.load()) return false;
  std::unique_lock<std::mutex> guard(sourceMutex_, std::defer_lock);
  if (wait) {
    guard.lock();
  } else if (!guard.try_lock()) {
    return false;  // another decoder thread or a seek has it
  }
  bool worked = false;
  int64_t budget = maxFrames < 0 ? ring_.capacity() : maxFrames;
  while (budget > 0 && ring_.space() > 0) {
    const int want = static_cast<int>(std::min<int64_t>({ring_.space(), budget, kFeedBlockFrames}));
    const int got = source_->read(feedBlock_.data(), want);
    // Called after the read and still under sourceMutex_, also when the read returned nothing, so
    // tags that came with the last data are not lost.
    updateTags();
    if (got <= 0) {
      // A read error counts as the end too. Frames written earlier stay in the ring, and the mixer
      // plays them out before it reports the end.
      sourceEnded_.store(true);
      return true;
    }
    ring_.write(feedBlock_.data(), got);
    budget -= got;
    worked = true;
  }
  return worked;
}

void Channel::updateTags() {
  StreamTags changed;
  if (!source_->takeTags(&changed)) return;
  // A new title of a Shoutcast stream, or new comments of an Ogg stream (Icecast's way).
  const bool newTitle = changed.meta != tags_.meta || changed.ogg != tags_.ogg;
  {
    std::lock_guard<std::mutex> guard(tagMutex_);
    tags_ = changed;
  }
  if (newTitle) postSync(source_->windowsMedia() ? AudioSyncType::WmaMeta : AudioSyncType::MetaMixTime, 0);
}

// Gives nullptr for an unknown type or an empty text. A text is stored again only when it differs
// from the last one handed out, so repeated polling of one tag adds nothing.
const char* Channel::tag(int type) {
  std::lock_guard<std::mutex> guard(tagMutex_);
  const QByteArray* text = nullptr;
  switch (static_cast<AudioTagType>(type)) {
    case AudioTagType::Meta:
      text = &tags_.meta;
      break;
    case AudioTagType::Ogg:
      text = &tags_.ogg;
      break;
    case AudioTagType::Icy:
    case AudioTagType::Http:
      text = &tags_.icy;
      break;
  }
  if (!text || text->isEmpty()) return nullptr;
  if (tagTexts_.empty() || tagTexts_.back() != *text) {
    // Some tags hold NULs inside; keep the whole text, and one more NUL after it.
    tagTexts_.push_back(*text);
  }
  return tagTexts_.back().constData();
}

void Channel::startNetworkFeeding() {
  networkThread_ = std::thread([this] { runNetworkFeeding(); });
}

void Channel::stopNetworkFeeding() {
  if (!networkThread_.joinable()) return;
  {
    // Set under the mutex, so a thread between testing the flag and going to sleep cannot miss the
    // wake-up. The flag is not cleared again: stopping is final for the channel.
    std::lock_guard<std::mutex> guard(networkMutex_);
    networkStopping_ = true;
  }
  // Ends a read that is waiting on the server, which would otherwise hold up the join.
  // sourceMutex_ is not taken, as the network thread holds it during that read.
  if (source_) source_->abort();
  networkProgress_.notify_all();
  networkThread_.join();
}

bool Channel::waitForBuffered(int64_t frames, int timeoutMs) {
  std::unique_lock<std::mutex> lock(networkMutex_);
  // False means only that the time ran out; the end of the stream or a stop gives true even with
  // fewer frames buffered.
  return networkProgress_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    return ring_.available() >= frames || sourceEnded_.load() || networkStopping_;
  });
}

void Channel::runNetworkFeeding() {
  pthread_setname_np(pthread_self(), "audio-network");
  // Reads in small steps so the buffer level, and with it the pre-buffering, moves smoothly.
  const int64_t step = std::max(sampleRate_ / 10, 1);
  while (true) {
    const bool worked = feed(step, true);
    // feed() runs outside networkMutex_, so a slow read does not block waitForBuffered() or a
    // stop. Notifying under the mutex after the data is in keeps a waiter from missing it.
    std::unique_lock<std::mutex> lock(networkMutex_);
    networkProgress_.notify_all();
    if (networkStopping_ || sourceEnded_.load()) return;
    // Usually the ring is full here; the pause gives the mixer time to drain it, and a stop cuts
    // it short.
    if (!worked) {
      const int periodMs = std::clamp(AudioConfig::instance().updatePeriodMs.load(), 5, 100);
      networkProgress_.wait_for(lock, std::chrono::milliseconds(periodMs),
                                [this] { return networkStopping_; });
    }
  }
}

// Returns -1 without a source and 0 at the end. With no ring or resampler in between, the position
// advances by just the frames handed out.
int Channel::readProcessed(float* frames, int maxFrames) {
  std::lock_guard<std::recursive_mutex> channelGuard(lock_);
  std::lock_guard<std::mutex> sourceGuard(sourceMutex_);
  if (!source_) return -1;
  const int got = source_->read(frames, maxFrames);
  if (got <= 0) {
    sourceEnded_.store(true);
    return 0;
  }
  effects_.process(frames, got, channels_, sampleRate_);
  recordHistory(frames, got);
  positionFrames_.fetch_add(got);
  return got;
}

int64_t Channel::put(const int16_t* samples, int64_t frames) {
  // feed() writes the ring from the overflow under the same mutex, which keeps the ring to one
  // writer.
  std::lock_guard<std::mutex> guard(pushMutex_);
  int64_t done = 0;
  // Earlier overflow goes first, so the order of the sound is kept.
  if (pushOverflow_.empty()) {
    while (done < frames && ring_.space() > 0) {
      const int64_t count = std::min<int64_t>({frames - done, ring_.space(), kFeedBlockFrames});
      for (int64_t i = 0; i < count * channels_; ++i)
        feedBlock_[i] = samples[done * channels_ + i] / 32768.0f;
      ring_.write(feedBlock_.data(), count);
      done += count;
    }
  }
  for (int64_t i = done * channels_; i < frames * channels_; ++i)
    pushOverflow_.push_back(samples[i] / 32768.0f);
  // Counted as 16-bit samples: 300 stereo frames left over are 600 samples, so 1200 bytes.
  return static_cast<int64_t>(pushOverflow_.size()) * 2;
}

void Channel::setVolume(float volume) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // Cancels a running slide without a SlideEnd, since the mixer raises that only when it counts
  // the last frame down itself.
  slideFramesLeft_.store(0);
  volume_.store(volume);
}

void Channel::slideVolume(float target, int ms) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (ms <= 0) {
    // Takes lock_ a second time on this thread, which works because the mutex is recursive.
    setVolume(target);
    return;
  }
  const int64_t frames = std::max<int64_t>(1, static_cast<int64_t>(ms) * OutputBackend::kOutputRate / 1000);
  slideTarget_ = target;
  // Going from 1 to 0 in 100 ms takes 4410 frames of -1/4410 each. Starting from the current
  // volume lets a new slide take over from one under way without a jump.
  slideStep_ = (static_cast<double>(target) - volume_.load()) / static_cast<double>(frames);
  slideFramesLeft_.store(frames);
}

void Channel::copySpectrumHistory(float* mono) const {
  // historyPosition_ is the next slot to write and so the oldest frame. At 1000, the 3096 frames
  // from there come first, then the 1000 from the start. The target must hold kSpectrumFrames
  // floats.
  const int tail = kSpectrumFrames - historyPosition_;
  std::copy_n(history_.begin() + historyPosition_, tail, mono);
  std::copy_n(history_.begin(), historyPosition_, mono + tail);
}

void Channel::recordHistory(const float* frames, int frameCount) {
  const float scale = 1.0f / static_cast<float>(channels_);
  int position = historyPosition_;
  // Earlier frames would be overwritten in the same call: of 5000 frames, the first 904 are
  // skipped.
  for (int i = std::max(0, frameCount - kSpectrumFrames); i < frameCount; ++i) {
    const float* frame = frames + static_cast<int64_t>(i) * channels_;
    float sum = frame[0];
    for (int c = 1; c < channels_; ++c) sum += frame[c];
    history_[position] = sum * scale;
    if (++position == kSpectrumFrames) position = 0;
  }
  historyPosition_ = position;
}

// On true the caller owns the lock and must release it; mixInto() hands it to a guard with
// adopt_lock.
bool Channel::tryLockForMixing() {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    if (lock_.try_lock()) return true;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  return false;
}

void Channel::postSync(AudioSyncType type, uint32_t data) {
  AudioEvent event;
  event.kind = AudioEvent::Kind::Sync;
  event.channel = handle_;
  event.type = static_cast<uint32_t>(type);
  event.data = data;
  syncs_->postQueued(event);
}

void Channel::postFromMixer(const AudioEvent& event) {
  // Once one event is kept, later ones are kept behind it, so they arrive in order.
  const bool keeping =
      keptSlideEnds_.load(std::memory_order_relaxed) > 0 || keptEnd_.load(std::memory_order_relaxed);
  uint64_t raisedAt = 0;
  if (keeping)
    raisedAt = syncs_->stamp();
  else if (syncs_->post(event, &raisedAt))
    return;
  // The sync thread is behind (a callback waits for a lock): keep the event here rather than lose
  // an end or a slide end the engine counts on.
  uint64_t none = 0;
  // Stored only while it is 0, so it keeps the time of the first event held back. The release
  // stores below pair with the acquiring exchanges in takeKeptEvents().
  keptSince_.compare_exchange_strong(none, raisedAt, std::memory_order_relaxed);
  if (event.kind == AudioEvent::Kind::Ended)
    keptEnd_.store(true, std::memory_order_release);
  else
    keptSlideEnds_.fetch_add(1, std::memory_order_release);
  syncs_->noteMissed(raisedAt);
}

Channel::KeptEvents Channel::takeKeptEvents() {
  KeptEvents kept;
  kept.slideEnds = keptSlideEnds_.exchange(0, std::memory_order_acquire);
  kept.ended = keptEnd_.exchange(false, std::memory_order_acquire);
  kept.raisedAt = keptSince_.exchange(0, std::memory_order_relaxed);
  return kept;
}

// Runs on the mixing thread. Leaving Playing makes mixInto() return early from the next block on,
// so one run to the end raises one event.
void Channel::reachedEnd() {
  state_.store(ChannelState::Stopped);
  if (autoFree()) dead_.store(true);
  AudioEvent event;
  event.kind = AudioEvent::Kind::Ended;
  event.channel = handle_;
  postFromMixer(event);
}

// frameCount must not exceed kMaxMixFrames, for which prepareForPlayback() sized the blocks.
void Channel::mixInto(float* mix, int frameCount, float globalGain) {
  if (state_.load(std::memory_order_relaxed) != ChannelState::Playing ||
      dead_.load(std::memory_order_relaxed))
    return;
  if (!tryLockForMixing()) return;
  std::lock_guard<std::recursive_mutex> guard(lock_, std::adopt_lock);

  // Read before the ring: the decoder writes its last frames first and sets the flag after, so a
  // ring found empty after a set flag is truly finished. Read later, the flag could hide frames
  // that arrived in between.
  const bool sourceDone = sourceEnded_.load(std::memory_order_acquire);
  int produced = 0;
  bool starved = false;
  while (produced < frameCount) {
    const int want = resampler_.inputFramesFor(frameCount - produced);
    const int got = static_cast<int>(ring_.read(sourceBlock_.data(), want));
    if (got > 0) {
      effects_.process(sourceBlock_.data(), got, channels_, sampleRate_);
      recordHistory(sourceBlock_.data(), got);
      consumedFrames_ += got;
    }
    const int converted =
        resampler_.convert(sourceBlock_.data(), got, &outputBlock_[produced * 2], frameCount - produced);
    produced += converted;
    // Without input the resampler may still give out frames it holds, so the channel counts as
    // starved only when nothing went in and nothing came out.
    if (got == 0 && converted == 0) {
      starved = true;
      break;
    }
  }

  // Frames inside the resampler are taken but not heard yet.
  positionFrames_.store(std::max<int64_t>(0, consumedFrames_ - resampler_.delayInputFrames()),
                        std::memory_order_relaxed);

  // Volume with its slide: the slide runs on played time, one step per output frame.
  double gain = volume_.load(std::memory_order_relaxed);
  int64_t slideLeft = slideFramesLeft_.load(std::memory_order_relaxed);
  const bool wasSliding = slideLeft > 0;
  // Runs over the whole block even when fewer frames were produced, so a starved channel still
  // finishes its slide on time. The last step sets the target itself, which removes the rounding
  // error of the sum.
  for (int i = 0; i < frameCount; ++i) {
    if (slideLeft > 0) {
      gain += slideStep_;
      if (--slideLeft == 0) gain = slideTarget_;
    }
    if (i < produced) {
      const float level = static_cast<float>(gain) * globalGain;
      mix[2 * i] += outputBlock_[2 * i] * level;
      mix[2 * i + 1] += outputBlock_[2 * i + 1] * level;
    }
  }
  volume_.store(static_cast<float>(gain), std::memory_order_relaxed);
  slideFramesLeft_.store(slideLeft, std::memory_order_relaxed);
  if (wasSliding && slideLeft == 0) {
    AudioEvent event;
    event.kind = AudioEvent::Kind::Sync;
    event.channel = handle_;
    event.type = static_cast<uint32_t>(AudioSyncType::SlideEnd);
    event.data = static_cast<uint32_t>(AudioAttribute::Volume);
    postFromMixer(event);
  }

  // A push channel that runs dry just waits for more data, so it never ends here.
  if (starved && sourceDone && kind_ != Kind::Push && ring_.available() == 0) reachedEnd();
}
