// Channels of the audio library: creation, playing, positions and data.
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioConfig.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/Channel.h"
#include "platform/audio/DeviceMixer.h"
#include "platform/audio/FeederPool.h"
#include "platform/audio/FfmpegDecoder.h"
#include "platform/audio/LibraryState.h"
#include "platform/audio/StreamPlaylist.h"
#include "platform/audio/TempoSource.h"
#include "platform/audio/dsp/SpectrumFft.h"
#include "platform/log/Log.h"

namespace AudioLibrary {

using namespace AudioLibraryInternal;
using AudioErrors::fail;

namespace {
// Frames decoded at once when a channel starts or after a seek, so it sounds at once; the
// decoder threads fill the rest of the buffer.
constexpr int kStartFillMs = 1000;
// Frames converted per step of readDecoded().
constexpr int kReadBlockFrames = 4096;

// Saturates; rounds halves away from zero, which keeps decoded 16-bit samples exact and lets the
// compiler vectorise the loop.
int16_t toInt16(float sample) {
  // The factor 32768 maps -1.0 exactly to -32768, while +1.0 would give 32768, one more than 16
  // bits hold, so it is clamped to 32767.
  const float scaled = std::clamp(sample * 32768.0f, -32768.0f, 32767.0f);
  // The cast to int cuts towards zero, so half a step is added first, away from zero: 2.6 becomes
  // 3.1 and then 3, and -2.5 becomes -3.0 and then -3. At the limits 32767.5 and -32768.5 are cut
  // back into range.
  return static_cast<int16_t>(static_cast<int>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f)));
}
}  // namespace

// --- Channels ---------------------------------------------------------------------------------

namespace {

// Playlists are small: more than this is not one.
constexpr int kPlaylistBytes = 256 * 1024;

// Reads the start of a location for openLocation() to examine as a playlist. A local file that
// does not open gives an empty array, which the caller treats as "nothing to learn here" and not
// as an error of its own.
QByteArray playlistBytes(const QString& location, int timeoutMs, const std::atomic<bool>* cancel) {
  if (FfmpegDecoder::isNetworkLocation(location))
    return FfmpegDecoder::fetch(location, timeoutMs, kPlaylistBytes, cancel);
  QFile file(location);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // The limit keeps a large sound file that failed to decode from being read whole into memory
  // just to find that it is no playlist.
  return file.read(kPlaylistBytes);
}

// Opens a location; when it is a playlist and `followPlaylists`, the first entry that opens.
AudioError openLocation(const QString& location, uint32_t flags, bool followPlaylists, bool windowsMediaOnly,
                        const std::atomic<bool>* cancel, std::unique_ptr<FfmpegDecoder>* decoder,
                        QString* opened) {
  FfmpegDecoder::Options options;
  options.mono = flags & AudioFlags::kMono;
  options.prescan = flags & AudioFlags::kPrescan;
  // A configured timeout of zero or less still leaves the server 100 ms to answer.
  options.timeoutMs = std::max(AudioConfig::instance().netTimeoutMs.load(), 100);
  options.windowsMediaOnly = windowsMediaOnly;
  options.cancel = cancel;
  // The decoder is built in a local pointer and handed over only on success, so `*decoder` and
  // `*opened` stay as they were whenever an error is returned.
  auto candidate = std::make_unique<FfmpegDecoder>();
  const AudioError result = candidate->open(location, options);
  if (result == AudioError::Ok) {
    *decoder = std::move(candidate);
    *opened = location;
    return result;
  }
  // A server that timed out is not asked again.
  const bool network = FfmpegDecoder::isNetworkLocation(location);
  // A local file that cannot be read (or is a pipe or a device) is no playlist either.
  if (!network && result == AudioError::FileOpen) return result;
  // Without playlist following, one case still goes on: a network location that failed with NoNet.
  // Its bytes are fetched only to tell a server that cannot be reached from one that answered with
  // something else.
  if (result == AudioError::Timeout || (!followPlaylists && !(network && result == AudioError::NoNet)))
    return result;
  // This is a second access to the location, separate from the decoder's own attempt above, and it
  // uses the same timeout and cancel flag.
  const QByteArray bytes = playlistBytes(location, options.timeoutMs, cancel);
  // FFmpeg reports a server that sent something other than sound as an I/O error.
  const AudioError notSound =
      network && result == AudioError::NoNet && !bytes.isEmpty() ? AudioError::FileFormat : result;
  // From here on the failure is final unless the bytes are a playlist; the caller sees FileFormat
  // when a server did send data and the decoder's own error otherwise.
  if (!followPlaylists || !StreamPlaylist::looksLikePlaylist(bytes)) return notSound;
  // Covers a playlist with no entries: the loop does not run and the error of the location itself
  // is returned.
  AudioError last = notSound;
  for (const QString& entry : StreamPlaylist::entries(bytes, location)) {
    // Checked before each entry, since every one of them may take up to the full timeout to fail.
    if (cancel && cancel->load()) return AudioError::NoNet;
    Log::message(QStringLiteral("Audio: trying playlist entry \"%1\"").arg(entry));
    // Entries go straight to a decoder and not back through openLocation(), so playlists that name
    // each other cannot lead to endless recursion here.
    auto next = std::make_unique<FfmpegDecoder>();
    last = next->open(entry, options);
    if (last == AudioError::Ok) {
      *decoder = std::move(next);
      *opened = entry;
      return last;
    }
  }
  // When no entry opens, the caller gets the error of the last one tried, not of the first.
  return last;
}

// Which opener a stream comes from: each accepts its own kind of location and content.
enum class Opener { File, Url, WindowsMedia };

// Windows Media servers were reached over "mms://", which FFmpeg knows only by its two
// transports: HTTP first, then TCP.
QStringList windowsMediaLocations(const QString& location) {
  // Any other location is passed on as the only candidate, so the caller's loop needs no special
  // case. The scheme is compared without regard to case.
  if (!location.startsWith(QStringLiteral("mms://"), Qt::CaseInsensitive)) return {location};
  // Drops only the three letters of the scheme and keeps "://" and what follows, so that "mmsh" or
  // "mmst" can be put in front.
  const QString rest = location.mid(3);
  return {QStringLiteral("mmsh") + rest, QStringLiteral("mmst") + rest};
}

// Applies the rules of each opener before anything is opened: whether the location may be on the
// network, whether playlists are followed, and whether only Windows Media content is accepted.
AudioError openWith(Opener opener, const QString& location, uint32_t flags, const std::atomic<bool>* cancel,
                    std::unique_ptr<FfmpegDecoder>* decoder, QString* opened) {
  const bool network = FfmpegDecoder::isNetworkLocation(location);
  const int netPlaylist = AudioConfig::instance().netPlaylist.load();
  switch (opener) {
    case Opener::File:
      // A file stream reads local files only; local playlists are followed at NetPlaylist 2.
      if (network) return AudioError::FileOpen;
      return openLocation(location, flags, netPlaylist >= 2, false, cancel, decoder, opened);
    case Opener::Url:
      // The mirror image of the File case: a local path is refused here, so the two openers never
      // accept the same location.
      if (!network) return AudioError::FileOpen;
      return openLocation(location, flags, netPlaylist >= 1, false, cancel, decoder, opened);
    case Opener::WindowsMedia: {
      // Tries the candidates in order and stops at the first that opens. If all fail, the error of
      // the last transport is the one reported. Local paths are let through as well, and playlists
      // are not followed for either kind.
      AudioError last = AudioError::FileOpen;
      for (const QString& candidate : windowsMediaLocations(location)) {
        last = openLocation(candidate, flags, false, true, cancel, decoder, opened);
        if (last == AudioError::Ok) break;
      }
      return last;
    }
  }
  return AudioError::FileOpen;
}

// A null pointer means the caller offers no way to cancel.
bool cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

// Shared path of the file, URL and Windows Media streams: find a mixer, open the location, wrap
// the decoder in a channel, register it, and for a playing network stream wait for a first supply
// of data. Returns 0 on failure.
AudioHandle createStream(const QString& location, uint32_t flags, Opener opener,
                         const std::atomic<bool>* cancel) {
  const bool decodeOnly = flags & AudioFlags::kDecodeOnly;
  bool ok = false;
  // Asked for before the location is opened, so a missing device is reported without first waiting
  // for a server. Success is read from `ok` and not from the pointer, which is tested for null
  // separately further down.
  DeviceMixer* mixer = mixerForNewChannel(decodeOnly, &ok);
  if (!ok) return 0;
  std::unique_ptr<FfmpegDecoder> decoder;
  QString opened;
  const AudioError result = openWith(opener, location, flags, cancel, &decoder, &opened);
  if (result != AudioError::Ok) return fail(result, AudioHandle{0});
  // The format is read from the decoder here because the next statement moves the decoder into the
  // channel and leaves the local pointer empty.
  auto channel = std::make_shared<Channel>(newHandle(), Channel::Kind::File, flags, decoder->sampleRate(),
                                           decoder->channels(), dispatcher());
  channel->setSource(std::move(decoder));
  // Judged by the location that opened, not the one asked for: a local playlist may have led to a
  // network entry, which then needs the network handling.
  const bool network = FfmpegDecoder::isNetworkLocation(opened);
  const AudioHandle handle = registerChannel(channel, mixer, network);
  // Streams without a mixer skip the wait.
  if (handle != 0 && network && mixer) {
    // Like the engine expects of a radio stream: it returns with three quarters of the network
    // buffer filled, so playing starts without a gap.
    const int64_t prebuffer = channel->bufferCapacityFrames() * 3 / 4;
    // When the channel is fed from the network elsewhere, this thread only waits for the frames to
    // arrive; otherwise it decodes them itself. With a capacity of 44100 frames the goal is 33075.
    if (channel->networkFeeding()) {
      // In short waits, so a connection given up on ends within a moment.
      constexpr int kWaitSliceMs = 50;
      const auto deadline =
          std::chrono::steady_clock::now() +
          std::chrono::milliseconds(std::max(AudioConfig::instance().netTimeoutMs.load(), 100));
      // Ends on whichever comes first: enough frames, cancellation, or the deadline. Passing the
      // deadline is no error; the handle is returned with whatever has been buffered by then.
      while (!channel->waitForBuffered(prebuffer, kWaitSliceMs) && !cancelled(cancel) &&
             std::chrono::steady_clock::now() < deadline) {
      }
    } else {
      channel->feed(prebuffer, true);
    }
    if (cancelled(cancel)) {
      // The caller will not receive this handle, so the registered channel has to be freed here.
      // This must come before fail(), because freeChannel() sets the last error to Ok and would
      // wipe out NoNet.
      freeChannel(handle);
      return fail(AudioError::NoNet, AudioHandle{0});
    }
  }
  return handle;
}

}  // namespace

// Local files only; a network address gives FileOpen. `cancel` may be null, and if it is not, it
// has to stay valid until the call returns.
AudioHandle createFileStream(const QString& path, uint32_t flags, const std::atomic<bool>* cancel) {
  return createStream(path, flags, Opener::File, cancel);
}

AudioHandle createUrlStream(const QString& url, uint32_t flags, const std::atomic<bool>* cancel) {
  return createStream(url, flags, Opener::Url, cancel);
}

AudioHandle createWmaStream(const QString& location, uint32_t flags, const std::atomic<bool>* cancel) {
  return createStream(location, flags, Opener::WindowsMedia, cancel);
}

AudioHandle loadModule(const QString& path, uint32_t flags) {
  // Tracker modules go through FFmpeg's libopenmpt demuxer like any other file; the ramping and
  // sequence flags of module players have no meaning here.
  constexpr uint32_t kKnown =
      AudioFlags::kMono | AudioFlags::kPrescan | AudioFlags::kAutoFree | AudioFlags::kDecodeOnly;
  // Flags outside the mask are dropped silently and do not make the call fail. As this is a file
  // stream, a network address is refused here too.
  return createFileStream(path, flags & kKnown);
}

// Creates a channel without a source; its sound comes from putData().
AudioHandle createPushStream(int frequency, int channels, uint32_t flags) {
  if (frequency <= 0 || frequency > 384000) return fail(AudioError::Frequency, AudioHandle{0});
  if (channels < 1 || channels > 8) return fail(AudioError::Format, AudioHandle{0});
  bool ok = false;
  DeviceMixer* mixer = mixerForNewChannel(false, &ok);
  if (!ok) return 0;
  // The mixer was requested for a playing channel, so the decode-only flag is removed to match.
  // Left in, it would make play() refuse the channel.
  auto channel = std::make_shared<Channel>(newHandle(), Channel::Kind::Push, flags & ~AudioFlags::kDecodeOnly,
                                           frequency, channels, dispatcher());
  return registerChannel(channel, mixer);
}

// Queues 16-bit samples on a push stream and returns -1 on error. A null `data` is accepted only
// together with zero bytes.
int64_t putData(AudioHandle push, const void* data, int64_t bytes) {
  std::shared_ptr<Channel> channel = findChannel(push);
  if (!channel) return -1;
  if (channel->kind() != Channel::Kind::Push) return fail(AudioError::NotAvailable, int64_t{-1});
  if (bytes < 0 || (bytes > 0 && !data)) return fail(AudioError::IllegalParam, int64_t{-1});
  // Only whole frames are queued: at 4 bytes a frame, 10 bytes count as 2 frames and the last 2
  // bytes are ignored.
  const int64_t queued = channel->put(static_cast<const int16_t*>(data), bytes / channel->bytesPerFrame());
  AudioErrors::set(AudioError::Ok);
  return queued;
}

// Puts a tempo channel on top of a decoding one. The new channel takes over the rate and channel
// count of its source and may be decode-only itself, in which case it is read with readDecoded().
AudioHandle createTempoStream(AudioHandle decodeChannel, uint32_t flags) {
  std::shared_ptr<Channel> source = findChannel(decodeChannel);
  if (!source) return 0;
  // The source must not be played by a mixer, as the tempo channel is the one that reads from it.
  // Push streams have no source to decode and are refused as well.
  if (!source->decodeOnly() || source->kind() == Channel::Kind::Push)
    return fail(AudioError::Decode, AudioHandle{0});
  const bool decodeOnly = flags & AudioFlags::kDecodeOnly;
  bool ok = false;
  DeviceMixer* mixer = mixerForNewChannel(decodeOnly, &ok);
  if (!ok) return 0;
  auto channel = std::make_shared<Channel>(newHandle(), Channel::Kind::Tempo, flags, source->sampleRate(),
                                           source->channels(), dispatcher());
  channel->setSource(std::make_unique<TempoSource>(source));
  return registerChannel(channel, mixer);
}

// Starts or resumes playing. Decode-only channels have no device to play on and are refused; a
// push stream ignores `restart`, since there is nothing to seek in.
bool play(AudioHandle handle, bool restart) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  if (channel->decodeOnly()) return fail(AudioError::Decode, false);
  if (restart && channel->kind() != Channel::Kind::Push) channel->seek(0);
  channel->setState(ChannelState::Playing);
  // Decodes on the calling thread: 44100 frames at 44100 Hz, which is one second. The cast comes
  // first so the product is computed in 64 bits.
  channel->feed(static_cast<int64_t>(channel->sampleRate()) * kStartFillMs / 1000);
  // Both are woken last, when the state is set and the first frames are ready. A channel without a
  // device and a library without feeder threads are both allowed for.
  if (DeviceMixer* mixer = channel->device()) mixer->wake();
  if (FeederPool* feeders = library().feeders.get()) feeders->wake();
  AudioErrors::set(AudioError::Ok);
  return true;
}

// Changes only the state and does not seek, so whether a later play() starts from the beginning
// depends on its `restart` argument.
bool stopChannel(AudioHandle handle) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  if (channel->decodeOnly()) return fail(AudioError::Decode, false);
  channel->setState(ChannelState::Stopped);
  AudioErrors::set(AudioError::Ok);
  return true;
}

// Without a dispatcher freeInternal() is not called, and the caller gets the same Handle error as
// for a handle that does not exist.
bool freeChannel(AudioHandle handle) {
  if (!library().dispatcher || !freeInternal(handle, false)) return fail(AudioError::Handle, false);
  AudioErrors::set(AudioError::Ok);
  return true;
}

ChannelState isActive(AudioHandle handle) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return ChannelState::Stopped;
  AudioErrors::set(AudioError::Ok);
  // A decode-only channel has no play state of its own: it counts as playing until its source has
  // ended.
  if (channel->decodeOnly()) return channel->sourceEnded() ? ChannelState::Stopped : ChannelState::Playing;
  const ChannelState state = channel->state();
  // Playing with an empty buffer means stalled as long as more can come. A push stream can always
  // be given more; a source that has ended cannot, so there the plain state is returned.
  if (state == ChannelState::Playing && channel->bufferedFrames() == 0 &&
      (channel->kind() == Channel::Kind::Push || !channel->sourceEnded()))
    return ChannelState::Stalled;
  return state;
}

// Moves a channel to the mixer of another open device. Moving it to the device it is already on
// changes nothing and succeeds.
bool moveToDevice(AudioHandle handle, int device) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  if (channel->decodeOnly()) return fail(AudioError::Decode, false);
  // All under the library's mutex: a channel being freed (marked dead under it) or a device being
  // freed (taken out of its slot under it) cannot cross the move, so no mixer is left holding a
  // freed channel and no channel joins a closing device.
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  // Devices are numbered from 1, so 0 is refused. A number out of range gives Device, while a
  // valid number whose slot is not open gives Init.
  if (device < 1 || device > static_cast<int>(lib.devices.size())) return fail(AudioError::Device, false);
  DeviceSlot* slot = openSlot(lib, device);
  if (!slot) return fail(AudioError::Init, false);
  // The channel was looked up before the mutex was taken and may have been freed in between, so it
  // is checked again here.
  if (channel->dead()) return fail(AudioError::Handle, false);
  DeviceMixer* target = slot->mixer.get();
  DeviceMixer* current = channel->device();
  if (current != target) {
    // The old mixer lets go before the new one takes over, so two mixers never pull frames from
    // the same channel.
    if (current) current->detach(channel.get());
    channel->setDevice(target);
    target->attach(channel.get());
    if (lib.feeders) lib.feeders->wake();
  }
  AudioErrors::set(AudioError::Ok);
  return true;
}

// Finds the device by comparing mixers, as the channel knows only its mixer and not a number. An
// empty slot is skipped first; otherwise a channel without a device would match it. The slot at
// index 0 is device 1.
int channelDevice(AudioHandle handle) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1;
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  for (size_t i = 0; i < lib.devices.size(); ++i)
    if (lib.devices[i].mixer && lib.devices[i].mixer.get() == channel->device()) {
      AudioErrors::set(AudioError::Ok);
      return static_cast<int>(i) + 1;
    }
  return fail(AudioError::Decode, -1);
}

bool channelFormat(AudioHandle handle, int* frequency, int* channels) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  // Either pointer may be null when the caller wants only the other value.
  if (frequency) *frequency = channel->sampleRate();
  if (channels) *channels = channel->channels();
  AudioErrors::set(AudioError::Ok);
  return true;
}

int64_t length(AudioHandle handle) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1;
  const int64_t frames = channel->lengthFrames();
  // A negative frame count stands for a length that is not known.
  if (frames < 0) return fail(AudioError::NotAvailable, int64_t{-1});
  AudioErrors::set(AudioError::Ok);
  return frames * channel->bytesPerFrame();
}

int64_t position(AudioHandle handle) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1;
  AudioErrors::set(AudioError::Ok);
  // Positions are given in bytes of whole frames, so setPosition() gets back exactly the same
  // frame when it divides.
  return channel->positionFrames() * channel->bytesPerFrame();
}

bool setPosition(AudioHandle handle, int64_t bytes) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  if (channel->kind() == Channel::Kind::Push) return fail(AudioError::NotFile, false);
  // Rounds down to a whole frame: at 4 bytes a frame, byte 10 is frame 2.
  const int64_t frame = bytes / channel->bytesPerFrame();
  const int64_t lengthFrames = channel->lengthFrames();
  // The sign is tested on `bytes` because the division cuts towards zero and would turn -1 into
  // frame 0. A position equal to the length is accepted, and with an unknown length there is no
  // upper limit here.
  if (bytes < 0 || (lengthFrames >= 0 && frame > lengthFrames)) return fail(AudioError::Position, false);
  if (!channel->seek(frame)) return fail(AudioError::Position, false);
  // Refills at once, as play() does, so that a playing channel does not have to wait for the
  // decoder threads after the seek.
  if (!channel->decodeOnly() && channel->state() == ChannelState::Playing)
    channel->feed(static_cast<int64_t>(channel->sampleRate()) * kStartFillMs / 1000);
  AudioErrors::set(AudioError::Ok);
  return true;
}

double bytesToSeconds(AudioHandle handle, int64_t bytes) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1.0;
  AudioErrors::set(AudioError::Ok);
  // Computed in floating point, so parts of a second are kept: 88200 bytes at 44100 Hz and 4 bytes
  // a frame give 0.5.
  return static_cast<double>(bytes) / (static_cast<double>(channel->sampleRate()) * channel->bytesPerFrame());
}

int64_t secondsToBytes(AudioHandle handle, double seconds) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1;
  AudioErrors::set(AudioError::Ok);
  // Rounds to the nearest frame before multiplying, so the result always falls on a frame
  // boundary: 0.5 s at 44100 Hz is 22050 frames, or 88200 bytes at 4 bytes a frame.
  return std::llround(seconds * channel->sampleRate()) * channel->bytesPerFrame();
}

// Pulls sound from a decode-only channel as 16-bit samples. Returns the number of bytes written,
// which may be less than asked for; 0 with no error means that nothing more came.
int64_t readDecoded(AudioHandle handle, void* buffer, int64_t bytes) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1;
  if (!channel->decodeOnly()) return fail(AudioError::NotAvailable, int64_t{-1});
  if (bytes < 0 || (bytes > 0 && !buffer)) return fail(AudioError::IllegalParam, int64_t{-1});
  // Kept per thread, so repeated calls reuse the memory and threads reading different channels do
  // not share it.
  thread_local std::vector<float> block;
  const int channels = channel->channels();
  block.resize(static_cast<size_t>(kReadBlockFrames) * channels);
  auto* out = static_cast<int16_t*>(buffer);
  const int64_t wanted = bytes / channel->bytesPerFrame();
  int64_t done = 0;
  while (done < wanted) {
    // A request for 10000 frames is split into 4096, 4096 and 1808. A step may deliver fewer, in
    // which case the loop asks again for the rest.
    const int count = static_cast<int>(std::min<int64_t>(wanted - done, kReadBlockFrames));
    const int got = channel->readProcessed(block.data(), count);
    if (got <= 0) break;
    for (int64_t i = 0; i < static_cast<int64_t>(got) * channels; ++i)
      out[done * channels + i] = toInt16(block[i]);
    done += got;
  }
  AudioErrors::set(AudioError::Ok);
  return done * channel->bytesPerFrame();
}

int64_t bytesAvailable(AudioHandle handle) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1;
  // Only playing channels have a playback buffer to report on.
  if (channel->decodeOnly()) return fail(AudioError::NotAvailable, int64_t{-1});
  AudioErrors::set(AudioError::Ok);
  return channel->bufferedFrames() * channel->bytesPerFrame();
}

int64_t readFft(AudioHandle handle, float* magnitudes2048) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1;
  if (!magnitudes2048) return fail(AudioError::IllegalParam, int64_t{-1});
  thread_local std::vector<float> mono(Channel::kSpectrumFrames);
  thread_local SpectrumFft fft;
  {
    // The lock is held only for the copy; the transform runs on the private copy afterwards and
    // does not hold up others that need the channel.
    std::lock_guard<std::recursive_mutex> guard(channel->lock());
    channel->copySpectrumHistory(mono.data());
  }
  fft.magnitudes(mono.data(), magnitudes2048);
  AudioErrors::set(AudioError::Ok);
  // Reports the amount of sound the spectrum was taken from, in the channel's bytes, not the
  // number of magnitudes written.
  return static_cast<int64_t>(Channel::kSpectrumFrames) * channel->bytesPerFrame();
}

int64_t readRecentFrames(AudioHandle handle, float* frames, int maxFrames, int* channels) {
  static_assert(kRecentFrames == Channel::kSpectrumFrames);
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1;
  if (!frames || maxFrames < 0) return fail(AudioError::IllegalParam, int64_t{-1});
  thread_local std::vector<float> mono(Channel::kSpectrumFrames);
  {
    std::lock_guard<std::recursive_mutex> guard(channel->lock());
    channel->copySpectrumHistory(mono.data());
  }
  const int count = std::min(maxFrames, Channel::kSpectrumFrames);
  // Takes the last `count` values of the history. Asking for more than it holds gives all of it,
  // and asking for 0 copies nothing and returns 0.
  std::copy(mono.end() - count, mono.end(), frames);
  // The history is already mixed down, so this is 1 whatever the channel's own format is.
  if (channels) *channels = 1;
  AudioErrors::set(AudioError::Ok);
  return count;
}

int64_t getData(AudioHandle handle, void* buffer, uint32_t lengthOrMode) {
  // The special modes share one parameter with plain lengths, so they are compared as whole values
  // before anything is treated as a length.
  if (lengthOrMode == kDataFft4096) return readFft(handle, static_cast<float*>(buffer));
  if (lengthOrMode == kDataAvailable && !buffer) return bytesAvailable(handle);
  // Only the lower 28 bits are the length: 0x40001000 asks for 4096 bytes.
  return readDecoded(handle, buffer, lengthOrMode & 0x0FFFFFFF);
}

namespace {
// Channels the calling thread has locked, kept alive until it unlocks them.
thread_local std::unordered_map<AudioHandle, std::pair<std::shared_ptr<Channel>, int>> lockedChannels;
}  // namespace

// Lets a caller hold a channel's lock across several calls. Every lock needs one unlock on the
// same thread, and locks may be nested.
bool lockChannel(AudioHandle handle, bool lock) {
  if (lock) {
    std::shared_ptr<Channel> channel = findChannel(handle);
    if (!channel) return false;
    channel->lock().lock();
    // The first lock creates the entry with a count of 0, which then becomes 1. The map belongs to
    // this thread, so it needs no lock.
    auto& entry = lockedChannels[handle];
    entry.first = channel;
    ++entry.second;
  } else {
    // Looked up in the thread's own map and not with findChannel(), so a channel freed while
    // locked can still be unlocked. A thread that holds no lock on it gets NotAvailable.
    const auto found = lockedChannels.find(handle);
    if (found == lockedChannels.end()) return fail(AudioError::NotAvailable, false);
    // Unlocked before the entry is erased: the entry may hold the last reference, and erasing it
    // first could destroy the mutex while it is still locked.
    found->second.first->lock().unlock();
    if (--found->second.second == 0) lockedChannels.erase(found);
  }
  AudioErrors::set(AudioError::Ok);
  return true;
}

}  // namespace AudioLibrary
