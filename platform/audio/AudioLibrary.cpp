#include "platform/audio/AudioLibrary.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioConfig.h"
#include "platform/audio/Channel.h"
#include "platform/audio/DeviceMixer.h"
#include "platform/audio/DspProcedureEffect.h"
#include "platform/audio/FeederPool.h"
#include "platform/audio/FfmpegDecoder.h"
#include "platform/audio/NullOutputBackend.h"
#include "platform/audio/SdlOutputBackend.h"
#include "platform/audio/StreamPlaylist.h"
#include "platform/audio/SyncDispatcher.h"
#include "platform/audio/TempoSource.h"
#include "platform/audio/dsp/SpectrumFft.h"
#include "platform/log/Log.h"

namespace AudioLibrary {
namespace {

using AudioErrors::fail;

constexpr uint32_t kVersion = 0x02040000;
constexpr int kDirectSoundVersion = 9;
const QString kNoSoundName = QStringLiteral("No sound");
// Frames decoded at once when a channel starts or after a seek, so it sounds at once; the
// decoder threads fill the rest of the buffer.
constexpr int kStartFillMs = 1000;
// Frames converted per step of readDecoded().
constexpr int kReadBlockFrames = 4096;

struct DeviceSlot {
  AudioDeviceInfo info;
  bool noSound = false;
  std::unique_ptr<DeviceMixer> mixer;
};

struct EffectRecord {
  AudioHandle channel = 0;
  int type = 0;  // AudioFxType, or 0 for DSP procedures and other effects
  std::shared_ptr<ChannelEffect> effect;
};

struct SyncRecord {
  AudioHandle handle = 0;
  AudioSyncType type = AudioSyncType::End;
  AudioSyncProc procedure;
  uint64_t setAt = 0;  // events raised before the sync was set do not reach it
};

// The whole library state. One mutex guards the tables; it is never held while user callbacks
// run and is never taken by the mixing thread.
struct Library {
  std::mutex mutex;
  bool enumerated = false;
  std::vector<DeviceSlot> devices;  // device n at index n - 1
  int lastInitialised = -1;
  bool nullVirtualClock = false;
  std::unordered_map<AudioHandle, std::shared_ptr<Channel>> channels;
  std::unordered_map<AudioHandle, EffectRecord> effects;
  std::unordered_map<AudioHandle, std::vector<SyncRecord>> syncs;       // by channel
  std::unordered_map<AudioHandle, std::vector<SyncRecord>> freedSyncs;  // Free syncs still to deliver
  std::atomic<uint32_t> nextHandle{0x10000};
  std::unique_ptr<SyncDispatcher> dispatcher;
  std::unique_ptr<FeederPool> feeders;
};

Library& library() {
  // Never destroyed: channels may still be freed by other threads while the process exits.
  static Library* instance = new Library;
  return *instance;
}

thread_local int currentDevice = 0;

AudioHandle newHandle() { return library().nextHandle.fetch_add(1); }

void dispatch(const AudioEvent& event);

// Starts the sync thread, and with `decoders` the decoder threads; lib.mutex held. The decoder
// threads start with the first channel, so the thread count the engine configures right after
// opening its device is the one used.
void ensureThreads(Library& lib, bool decoders) {
  if (!lib.dispatcher) lib.dispatcher = std::make_unique<SyncDispatcher>(&dispatch);
  if (decoders && !lib.feeders) {
    const AudioConfig& config = AudioConfig::instance();
    lib.feeders = std::make_unique<FeederPool>(config.updateThreads.load());
  }
}

// lib.mutex held.
void enumerateDevices(Library& lib) {
  if (lib.enumerated) return;
  lib.enumerated = true;
  QStringList names;
  if (qgetenv("QORVANE_AUDIO") != "null") names = SdlOutputBackend::enumerate();
  for (const QString& name : names) {
    DeviceSlot slot;
    slot.info.name = name;
    slot.info.driver = QStringLiteral("SDL2");
    lib.devices.push_back(std::move(slot));
  }
  DeviceSlot noSound;
  noSound.info.name = kNoSoundName;
  noSound.info.driver = QStringLiteral("null");
  noSound.noSound = true;
  lib.devices.push_back(std::move(noSound));
  for (size_t i = 0; i < lib.devices.size(); ++i) {
    lib.devices[i].info.flags = AudioDeviceInfo::kEnabled | (i == 0 ? AudioDeviceInfo::kDefault : 0);
  }
}

// The open device slot of a device number; lib.mutex held.
DeviceSlot* openSlot(Library& lib, int device) {
  if (device < 1 || device > static_cast<int>(lib.devices.size())) return nullptr;
  DeviceSlot& slot = lib.devices[device - 1];
  return slot.mixer ? &slot : nullptr;
}

// The calling thread's device: the one it selected or initialised, else the last initialised.
int resolveDevice(Library& lib) {
  if (openSlot(lib, currentDevice)) return currentDevice;
  if (openSlot(lib, lib.lastInitialised)) return lib.lastInitialised;
  return -1;
}

std::shared_ptr<Channel> findChannel(AudioHandle handle) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  const auto found = lib.channels.find(handle);
  if (found == lib.channels.end() || found->second->dead()) {
    AudioErrors::set(AudioError::Handle);
    return nullptr;
  }
  return found->second;
}

// Removes a channel from every table and thread, and queues its Free syncs. `evenIfDead` lets the
// library free a channel that ended by itself (its handle already stopped answering).
bool freeInternal(AudioHandle handle, bool evenIfDead) {
  Library& lib = library();
  std::shared_ptr<Channel> channel;
  {
    std::lock_guard<std::mutex> guard(lib.mutex);
    const auto found = lib.channels.find(handle);
    if (found == lib.channels.end() || (found->second->dead() && !evenIfDead)) return false;
    channel = std::move(found->second);
    lib.channels.erase(found);
    const auto syncs = lib.syncs.find(handle);
    if (syncs != lib.syncs.end()) {
      std::vector<SyncRecord>& freed = lib.freedSyncs[handle];
      for (SyncRecord& record : syncs->second)
        if (record.type == AudioSyncType::Free) freed.push_back(std::move(record));
      lib.syncs.erase(syncs);
    }
    for (auto it = lib.effects.begin(); it != lib.effects.end();)
      it = it->second.channel == handle ? lib.effects.erase(it) : std::next(it);
  }
  channel->markDead();
  channel->setState(ChannelState::Stopped);
  channel->stopNetworkFeeding();
  if (DeviceMixer* mixer = channel->device()) mixer->detach(channel.get());
  if (lib.feeders) lib.feeders->remove(channel.get());
  AudioEvent event;
  event.kind = AudioEvent::Kind::Destroy;
  event.channel = handle;
  lib.dispatcher->postWaiting(event);
  if (channel->kind() == Channel::Kind::Tempo && (channel->flags() & AudioFlags::kFreeSource)) {
    std::lock_guard<std::mutex> sourceGuard(channel->sourceMutex());
    if (auto* tempo = dynamic_cast<TempoSource*>(channel->source())) freeInternal(tempo->decodeChannel()->handle(), true);
  }
  return true;
}

std::vector<SyncRecord> syncsOf(const AudioEvent& event, AudioSyncType type) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  std::vector<SyncRecord> result;
  const auto found = lib.syncs.find(event.channel);
  if (found != lib.syncs.end())
    for (const SyncRecord& record : found->second)
      if (record.type == type && record.setAt < event.raisedAt) result.push_back(record);
  return result;
}

// On the sync thread, in the order the events were raised.
void dispatch(const AudioEvent& event) {
  Library& lib = library();
  switch (event.kind) {
    case AudioEvent::Kind::Sync:
      for (const SyncRecord& record : syncsOf(event, static_cast<AudioSyncType>(event.type)))
        record.procedure(record.handle, event.channel, event.data);
      break;
    case AudioEvent::Kind::Ended: {
      for (const SyncRecord& record : syncsOf(event, AudioSyncType::End))
        record.procedure(record.handle, event.channel, 0);
      bool autoFree = false;
      {
        std::lock_guard<std::mutex> guard(lib.mutex);
        const auto found = lib.channels.find(event.channel);
        autoFree = found != lib.channels.end() && found->second->autoFree();
      }
      if (autoFree) freeInternal(event.channel, true);
      break;
    }
    case AudioEvent::Kind::Destroy: {
      std::vector<SyncRecord> freed;
      {
        std::lock_guard<std::mutex> guard(lib.mutex);
        const auto found = lib.freedSyncs.find(event.channel);
        if (found != lib.freedSyncs.end()) {
          freed = std::move(found->second);
          lib.freedSyncs.erase(found);
        }
      }
      for (const SyncRecord& record : freed) record.procedure(record.handle, event.channel, 0);
      break;
    }
    case AudioEvent::Kind::Barrier:
      break;
  }
}

// Registers a new channel: on the current device unless it is decode-only.
AudioHandle registerChannel(const std::shared_ptr<Channel>& channel, DeviceMixer* mixer, bool network = false) {
  Library& lib = library();
  if (mixer) {
    const AudioConfig& config = AudioConfig::instance();
    if (!channel->prepareForPlayback(network ? config.netBufferMs.load() : config.playbackBufferMs.load()))
      return fail(AudioError::Format, AudioHandle{0});
    channel->setDevice(mixer);
    mixer->attach(channel.get());
  }
  {
    std::lock_guard<std::mutex> guard(lib.mutex);
    lib.channels.emplace(channel->handle(), channel);
  }
  if (mixer) {
    // On the virtual clock a network stream is read like a file, step by step with the clock, so
    // tests stay deterministic; otherwise it has a reader thread of its own.
    auto* noSound = dynamic_cast<NullOutputBackend*>(mixer->backend());
    if (network && !(noSound && noSound->virtualClock()))
      channel->startNetworkFeeding();
    else
      lib.feeders->add(channel);
  }
  AudioErrors::set(AudioError::Ok);
  return channel->handle();
}

// The current device's mixer for a new playing channel, or null with the Init error. Starts the
// library's threads either way.
DeviceMixer* mixerForNewChannel(bool decodeOnly, bool* ok) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  ensureThreads(lib, true);
  enumerateDevices(lib);
  *ok = true;
  if (decodeOnly) return nullptr;
  const int device = resolveDevice(lib);
  if (device < 0) {
    *ok = false;
    AudioErrors::set(AudioError::Init);
    return nullptr;
  }
  return lib.devices[device - 1].mixer.get();
}

SyncDispatcher* dispatcher() { return library().dispatcher.get(); }

// The virtual clock's step before each block. Runs in the thread that advances the clock, which
// never holds the library's mutex there.
void feedAllNow() {
  Library& lib = library();
  FeederPool* feeders = nullptr;
  {
    std::lock_guard<std::mutex> guard(lib.mutex);
    feeders = lib.feeders.get();
  }
  if (feeders) feeders->feedAllNow();
}

int16_t toInt16(float sample) {
  return static_cast<int16_t>(std::lrint(std::clamp(sample * 32768.0f, -32768.0f, 32767.0f)));
}

}  // namespace

// --- Library ---------------------------------------------------------------------------------

uint32_t version() { return kVersion; }

uint32_t loadPlugin(const QString& fileName) {
  Log::message(QStringLiteral("Audio: decoders are built in; \"%1\" is not loaded").arg(fileName));
  AudioErrors::set(AudioError::Ok);
  return 0;
}

bool setConfig(ConfigOption option, int value) {
  AudioConfig& config = AudioConfig::instance();
  switch (option) {
    case ConfigOption::PlaybackBufferMs: config.playbackBufferMs = std::clamp(value, 100, 60000); break;
    case ConfigOption::UpdatePeriodMs: config.updatePeriodMs = std::clamp(value, 5, 100); break;
    case ConfigOption::GlobalStreamVolume: config.globalStreamVolume = std::clamp(value, 0, 10000); break;
    case ConfigOption::NetTimeoutMs: config.netTimeoutMs = std::max(value, 0); break;
    case ConfigOption::NetBufferMs: config.netBufferMs = std::max(value, 0); break;
    case ConfigOption::NetPlaylist: config.netPlaylist = std::clamp(value, 0, 2); break;
    case ConfigOption::UpdateThreads: config.updateThreads = std::clamp(value, 1, 16); break;
    default: return fail(AudioError::IllegalType, false);
  }
  AudioErrors::set(AudioError::Ok);
  return true;
}

int config(ConfigOption option) {
  const AudioConfig& config = AudioConfig::instance();
  AudioErrors::set(AudioError::Ok);
  switch (option) {
    case ConfigOption::PlaybackBufferMs: return config.playbackBufferMs;
    case ConfigOption::UpdatePeriodMs: return config.updatePeriodMs;
    case ConfigOption::GlobalStreamVolume: return config.globalStreamVolume;
    case ConfigOption::NetTimeoutMs: return config.netTimeoutMs;
    case ConfigOption::NetBufferMs: return config.netBufferMs;
    case ConfigOption::NetPlaylist: return config.netPlaylist;
    case ConfigOption::UpdateThreads: return config.updateThreads;
  }
  return fail(AudioError::IllegalType, -1);
}

void shutdown() {
  Library& lib = library();
  std::vector<AudioHandle> handles;
  {
    std::lock_guard<std::mutex> guard(lib.mutex);
    for (const auto& [handle, channel] : lib.channels) handles.push_back(handle);
  }
  for (AudioHandle handle : handles) freeInternal(handle, true);
  if (lib.dispatcher) lib.dispatcher->waitUntilDelivered();
  std::unique_ptr<SyncDispatcher> dispatcher;
  std::unique_ptr<FeederPool> feeders;
  {
    std::lock_guard<std::mutex> guard(lib.mutex);
    for (DeviceSlot& slot : lib.devices) slot.mixer.reset();
    lib.devices.clear();
    lib.enumerated = false;
    lib.lastInitialised = -1;
    lib.syncs.clear();
    lib.freedSyncs.clear();
    lib.effects.clear();
    dispatcher = std::move(lib.dispatcher);
    feeders = std::move(lib.feeders);
  }
  feeders.reset();
  dispatcher.reset();
  currentDevice = 0;
}

// --- Devices ----------------------------------------------------------------------------------

bool deviceInfo(int device, AudioDeviceInfo* info) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  enumerateDevices(lib);
  if (device < 1 || device > static_cast<int>(lib.devices.size())) return fail(AudioError::Device, false);
  const DeviceSlot& slot = lib.devices[device - 1];
  *info = slot.info;
  if (slot.mixer) info->flags |= AudioDeviceInfo::kInitialised;
  AudioErrors::set(AudioError::Ok);
  return true;
}

bool init(int device, int frequency, uint32_t flags) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  enumerateDevices(lib);
  ensureThreads(lib, false);
  if (device == -1) device = 1;
  if (device < 1 || device > static_cast<int>(lib.devices.size())) return fail(AudioError::Device, false);
  if (frequency <= 0) return fail(AudioError::Frequency, false);
  DeviceSlot& slot = lib.devices[device - 1];
  if (slot.mixer) return fail(AudioError::Already, false);
  std::unique_ptr<OutputBackend> backend;
  NullOutputBackend* noSound = nullptr;
  if (slot.noSound) {
    auto null = std::make_unique<NullOutputBackend>(lib.nullVirtualClock);
    noSound = null.get();
    backend = std::move(null);
  } else {
    backend = std::make_unique<SdlOutputBackend>(slot.info.name);
  }
  auto mixer = std::make_unique<DeviceMixer>(std::move(backend));
  if (noSound && noSound->virtualClock()) noSound->setBeforeVirtualBlock(&feedAllNow);
  if (!mixer->open()) return fail(AudioError::Driver, false);
  slot.mixer = std::move(mixer);
  currentDevice = device;
  lib.lastInitialised = device;
  Log::message(QStringLiteral("Audio: opened device %1 \"%2\"").arg(device).arg(slot.info.name));
  AudioErrors::set(AudioError::Ok);
  return true;
}

int directSoundVersion() { return kDirectSoundVersion; }

bool setDevice(int device) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  enumerateDevices(lib);
  if (device < 1 || device > static_cast<int>(lib.devices.size())) return fail(AudioError::Device, false);
  if (!lib.devices[device - 1].mixer) return fail(AudioError::Init, false);
  currentDevice = device;
  AudioErrors::set(AudioError::Ok);
  return true;
}

int device() {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  const int current = resolveDevice(lib);
  if (current < 0) return fail(AudioError::Init, -1);
  AudioErrors::set(AudioError::Ok);
  return current;
}

bool freeDevice() {
  Library& lib = library();
  DeviceMixer* mixer = nullptr;
  int device = -1;
  {
    std::lock_guard<std::mutex> guard(lib.mutex);
    device = resolveDevice(lib);
    if (device < 0) return fail(AudioError::Init, false);
    mixer = lib.devices[device - 1].mixer.get();
  }
  for (Channel* channel : mixer->channels()) freeInternal(channel->handle(), true);
  std::unique_ptr<DeviceMixer> closing;
  {
    std::lock_guard<std::mutex> guard(lib.mutex);
    closing = std::move(lib.devices[device - 1].mixer);
    if (lib.lastInitialised == device) lib.lastInitialised = -1;
  }
  closing.reset();
  if (currentDevice == device) currentDevice = 0;
  AudioErrors::set(AudioError::Ok);
  return true;
}

namespace {
DeviceMixer* currentMixer() {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  const int device = resolveDevice(lib);
  if (device < 0) return fail(AudioError::Init, static_cast<DeviceMixer*>(nullptr));
  return lib.devices[device - 1].mixer.get();
}
}  // namespace

bool start() {
  DeviceMixer* mixer = currentMixer();
  if (!mixer) return false;
  mixer->setPaused(false);
  AudioErrors::set(AudioError::Ok);
  return true;
}

bool stop() {
  DeviceMixer* mixer = currentMixer();
  if (!mixer) return false;
  mixer->setPaused(true);
  AudioErrors::set(AudioError::Ok);
  return true;
}

bool pause() { return stop(); }

float volume() {
  DeviceMixer* mixer = currentMixer();
  if (!mixer) return -1.0f;
  AudioErrors::set(AudioError::Ok);
  return mixer->masterGain();
}

bool setVolume(float volume) {
  DeviceMixer* mixer = currentMixer();
  if (!mixer) return false;
  if (!std::isfinite(volume) || volume < 0.0f || volume > 1.0f) return fail(AudioError::IllegalParam, false);
  mixer->setMasterGain(volume);
  AudioErrors::set(AudioError::Ok);
  return true;
}

void setNullDeviceVirtualClock(bool virtualClock) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  lib.nullVirtualClock = virtualClock;
}

NullOutputBackend* nullOutput(int device) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  DeviceSlot* slot = openSlot(lib, device);
  if (!slot || !slot->noSound) return nullptr;
  return static_cast<NullOutputBackend*>(slot->mixer->backend());
}

// --- Channels ---------------------------------------------------------------------------------

namespace {

// Playlists are small: more than this is not one.
constexpr int kPlaylistBytes = 256 * 1024;

QByteArray playlistBytes(const QString& location, int timeoutMs) {
  if (FfmpegDecoder::isNetworkLocation(location)) return FfmpegDecoder::fetch(location, timeoutMs, kPlaylistBytes);
  QFile file(location);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(kPlaylistBytes);
}

// Opens a location; when it is a playlist and `followPlaylists`, the first entry that opens.
AudioError openLocation(const QString& location, uint32_t flags, bool followPlaylists,
                        std::unique_ptr<FfmpegDecoder>* decoder, QString* opened) {
  FfmpegDecoder::Options options;
  options.mono = flags & AudioFlags::kMono;
  options.prescan = flags & AudioFlags::kPrescan;
  options.timeoutMs = std::max(AudioConfig::instance().netTimeoutMs.load(), 100);
  auto candidate = std::make_unique<FfmpegDecoder>();
  const AudioError result = candidate->open(location, options);
  if (result == AudioError::Ok) {
    *decoder = std::move(candidate);
    *opened = location;
    return result;
  }
  // A server that timed out is not asked again.
  const bool network = FfmpegDecoder::isNetworkLocation(location);
  if (result == AudioError::Timeout || (!followPlaylists && !(network && result == AudioError::NoNet))) return result;
  const QByteArray bytes = playlistBytes(location, options.timeoutMs);
  // FFmpeg reports a server that sent something other than sound as an I/O error.
  const AudioError notSound = network && result == AudioError::NoNet && !bytes.isEmpty() ? AudioError::FileFormat : result;
  if (!followPlaylists || !StreamPlaylist::looksLikePlaylist(bytes)) return notSound;
  AudioError last = notSound;
  for (const QString& entry : StreamPlaylist::entries(bytes, location)) {
    Log::message(QStringLiteral("Audio: trying playlist entry \"%1\"").arg(entry));
    auto next = std::make_unique<FfmpegDecoder>();
    last = next->open(entry, options);
    if (last == AudioError::Ok) {
      *decoder = std::move(next);
      *opened = entry;
      return last;
    }
  }
  return last;
}

AudioHandle createStream(const QString& location, uint32_t flags, bool followPlaylists) {
  const bool decodeOnly = flags & AudioFlags::kDecodeOnly;
  bool ok = false;
  DeviceMixer* mixer = mixerForNewChannel(decodeOnly, &ok);
  if (!ok) return 0;
  std::unique_ptr<FfmpegDecoder> decoder;
  QString opened;
  const AudioError result = openLocation(location, flags, followPlaylists, &decoder, &opened);
  if (result != AudioError::Ok) return fail(result, AudioHandle{0});
  auto channel = std::make_shared<Channel>(newHandle(), Channel::Kind::File, flags, decoder->sampleRate(),
                                           decoder->channels(), dispatcher());
  channel->setSource(std::move(decoder));
  const bool network = FfmpegDecoder::isNetworkLocation(opened);
  const AudioHandle handle = registerChannel(channel, mixer, network);
  if (handle != 0 && network && mixer) {
    // Like the engine expects of a radio stream: it returns with three quarters of the network
    // buffer filled, so playing starts without a gap.
    const int64_t prebuffer = channel->bufferCapacityFrames() * 3 / 4;
    if (channel->networkFeeding())
      channel->waitForBuffered(prebuffer, std::max(AudioConfig::instance().netTimeoutMs.load(), 100));
    else
      channel->feed(prebuffer, true);
  }
  return handle;
}

}  // namespace

AudioHandle createFileStream(const QString& path, uint32_t flags) {
  return createStream(path, flags, AudioConfig::instance().netPlaylist.load() >= 2);
}

AudioHandle createUrlStream(const QString& url, uint32_t flags) {
  return createStream(url, flags, AudioConfig::instance().netPlaylist.load() >= 1);
}

AudioHandle loadModule(const QString& path, uint32_t flags) {
  // Tracker modules go through FFmpeg's libopenmpt demuxer like any other file; the ramping and
  // sequence flags of module players have no meaning here.
  constexpr uint32_t kKnown = AudioFlags::kMono | AudioFlags::kPrescan | AudioFlags::kAutoFree | AudioFlags::kDecodeOnly;
  return createFileStream(path, flags & kKnown);
}

AudioHandle createPushStream(int frequency, int channels, uint32_t flags) {
  if (frequency <= 0 || frequency > 384000) return fail(AudioError::Frequency, AudioHandle{0});
  if (channels < 1 || channels > 8) return fail(AudioError::Format, AudioHandle{0});
  bool ok = false;
  DeviceMixer* mixer = mixerForNewChannel(false, &ok);
  if (!ok) return 0;
  auto channel = std::make_shared<Channel>(newHandle(), Channel::Kind::Push, flags & ~AudioFlags::kDecodeOnly,
                                           frequency, channels, dispatcher());
  return registerChannel(channel, mixer);
}

int64_t putData(AudioHandle push, const void* data, int64_t bytes) {
  std::shared_ptr<Channel> channel = findChannel(push);
  if (!channel) return -1;
  if (channel->kind() != Channel::Kind::Push) return fail(AudioError::NotAvailable, int64_t{-1});
  if (bytes < 0 || (bytes > 0 && !data)) return fail(AudioError::IllegalParam, int64_t{-1});
  const int64_t queued = channel->put(static_cast<const int16_t*>(data), bytes / channel->bytesPerFrame());
  AudioErrors::set(AudioError::Ok);
  return queued;
}

AudioHandle createTempoStream(AudioHandle decodeChannel, uint32_t flags) {
  std::shared_ptr<Channel> source = findChannel(decodeChannel);
  if (!source) return 0;
  if (!source->decodeOnly() || source->kind() == Channel::Kind::Push) return fail(AudioError::Decode, AudioHandle{0});
  const bool decodeOnly = flags & AudioFlags::kDecodeOnly;
  bool ok = false;
  DeviceMixer* mixer = mixerForNewChannel(decodeOnly, &ok);
  if (!ok) return 0;
  auto channel = std::make_shared<Channel>(newHandle(), Channel::Kind::Tempo, flags, source->sampleRate(),
                                           source->channels(), dispatcher());
  channel->setSource(std::make_unique<TempoSource>(source));
  return registerChannel(channel, mixer);
}

bool play(AudioHandle handle, bool restart) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  if (channel->decodeOnly()) return fail(AudioError::Decode, false);
  if (restart && channel->kind() != Channel::Kind::Push) channel->seek(0);
  channel->setState(ChannelState::Playing);
  channel->feed(static_cast<int64_t>(channel->sampleRate()) * kStartFillMs / 1000);
  if (FeederPool* feeders = library().feeders.get()) feeders->wake();
  AudioErrors::set(AudioError::Ok);
  return true;
}

bool stopChannel(AudioHandle handle) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  if (channel->decodeOnly()) return fail(AudioError::Decode, false);
  channel->setState(ChannelState::Stopped);
  AudioErrors::set(AudioError::Ok);
  return true;
}

bool freeChannel(AudioHandle handle) {
  if (!library().dispatcher || !freeInternal(handle, false)) return fail(AudioError::Handle, false);
  AudioErrors::set(AudioError::Ok);
  return true;
}

ChannelState isActive(AudioHandle handle) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return ChannelState::Stopped;
  AudioErrors::set(AudioError::Ok);
  if (channel->decodeOnly()) return channel->sourceEnded() ? ChannelState::Stopped : ChannelState::Playing;
  const ChannelState state = channel->state();
  if (state == ChannelState::Playing && channel->bufferedFrames() == 0 &&
      (channel->kind() == Channel::Kind::Push || !channel->sourceEnded()))
    return ChannelState::Stalled;
  return state;
}

bool moveToDevice(AudioHandle handle, int device) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  if (channel->decodeOnly()) return fail(AudioError::Decode, false);
  DeviceMixer* target = nullptr;
  {
    Library& lib = library();
    std::lock_guard<std::mutex> guard(lib.mutex);
    if (device < 1 || device > static_cast<int>(lib.devices.size())) return fail(AudioError::Device, false);
    DeviceSlot* slot = openSlot(lib, device);
    if (!slot) return fail(AudioError::Init, false);
    target = slot->mixer.get();
  }
  DeviceMixer* current = channel->device();
  if (current != target) {
    if (current) current->detach(channel.get());
    channel->setDevice(target);
    target->attach(channel.get());
  }
  AudioErrors::set(AudioError::Ok);
  return true;
}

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
  if (frequency) *frequency = channel->sampleRate();
  if (channels) *channels = channel->channels();
  AudioErrors::set(AudioError::Ok);
  return true;
}

int64_t length(AudioHandle handle) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1;
  const int64_t frames = channel->lengthFrames();
  if (frames < 0) return fail(AudioError::NotAvailable, int64_t{-1});
  AudioErrors::set(AudioError::Ok);
  return frames * channel->bytesPerFrame();
}

int64_t position(AudioHandle handle) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1;
  AudioErrors::set(AudioError::Ok);
  return channel->positionFrames() * channel->bytesPerFrame();
}

bool setPosition(AudioHandle handle, int64_t bytes) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  if (channel->kind() == Channel::Kind::Push) return fail(AudioError::NotFile, false);
  const int64_t frame = bytes / channel->bytesPerFrame();
  const int64_t lengthFrames = channel->lengthFrames();
  if (bytes < 0 || (lengthFrames >= 0 && frame > lengthFrames)) return fail(AudioError::Position, false);
  if (!channel->seek(frame)) return fail(AudioError::Position, false);
  if (!channel->decodeOnly() && channel->state() == ChannelState::Playing)
    channel->feed(static_cast<int64_t>(channel->sampleRate()) * kStartFillMs / 1000);
  AudioErrors::set(AudioError::Ok);
  return true;
}

double bytesToSeconds(AudioHandle handle, int64_t bytes) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1.0;
  AudioErrors::set(AudioError::Ok);
  return static_cast<double>(bytes) / (static_cast<double>(channel->sampleRate()) * channel->bytesPerFrame());
}

int64_t secondsToBytes(AudioHandle handle, double seconds) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1;
  AudioErrors::set(AudioError::Ok);
  return std::llround(seconds * channel->sampleRate()) * channel->bytesPerFrame();
}

int64_t readDecoded(AudioHandle handle, void* buffer, int64_t bytes) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1;
  if (!channel->decodeOnly()) return fail(AudioError::NotAvailable, int64_t{-1});
  if (bytes < 0 || (bytes > 0 && !buffer)) return fail(AudioError::IllegalParam, int64_t{-1});
  thread_local std::vector<float> block;
  const int channels = channel->channels();
  block.resize(static_cast<size_t>(kReadBlockFrames) * channels);
  auto* out = static_cast<int16_t*>(buffer);
  const int64_t wanted = bytes / channel->bytesPerFrame();
  int64_t done = 0;
  while (done < wanted) {
    const int count = static_cast<int>(std::min<int64_t>(wanted - done, kReadBlockFrames));
    const int got = channel->readProcessed(block.data(), count);
    if (got <= 0) break;
    for (int64_t i = 0; i < static_cast<int64_t>(got) * channels; ++i) out[done * channels + i] = toInt16(block[i]);
    done += got;
  }
  AudioErrors::set(AudioError::Ok);
  return done * channel->bytesPerFrame();
}

int64_t bytesAvailable(AudioHandle handle) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return -1;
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
    std::lock_guard<std::recursive_mutex> guard(channel->lock());
    channel->copySpectrumHistory(mono.data());
  }
  fft.magnitudes(mono.data(), magnitudes2048);
  AudioErrors::set(AudioError::Ok);
  return static_cast<int64_t>(Channel::kSpectrumFrames) * channel->bytesPerFrame();
}

int64_t getData(AudioHandle handle, void* buffer, uint32_t lengthOrMode) {
  if (lengthOrMode == kDataFft4096) return readFft(handle, static_cast<float*>(buffer));
  if (lengthOrMode == kDataAvailable && !buffer) return bytesAvailable(handle);
  return readDecoded(handle, buffer, lengthOrMode & 0x0FFFFFFF);
}

namespace {
// Channels the calling thread has locked, kept alive until it unlocks them.
thread_local std::unordered_map<AudioHandle, std::pair<std::shared_ptr<Channel>, int>> lockedChannels;
}  // namespace

bool lockChannel(AudioHandle handle, bool lock) {
  if (lock) {
    std::shared_ptr<Channel> channel = findChannel(handle);
    if (!channel) return false;
    channel->lock().lock();
    auto& entry = lockedChannels[handle];
    entry.first = channel;
    ++entry.second;
  } else {
    const auto found = lockedChannels.find(handle);
    if (found == lockedChannels.end()) return fail(AudioError::NotAvailable, false);
    found->second.first->lock().unlock();
    if (--found->second.second == 0) lockedChannels.erase(found);
  }
  AudioErrors::set(AudioError::Ok);
  return true;
}

// --- Attributes, syncs -------------------------------------------------------------------------

bool setAttribute(AudioHandle handle, AudioAttribute attribute, float value) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  if (!std::isfinite(value)) return fail(AudioError::IllegalParam, false);
  switch (attribute) {
    case AudioAttribute::Volume:
      channel->setVolume(std::max(value, 0.0f));
      break;
    case AudioAttribute::TempoPitch: {
      if (channel->kind() != Channel::Kind::Tempo) return fail(AudioError::IllegalType, false);
      std::lock_guard<std::mutex> guard(channel->sourceMutex());
      if (!static_cast<TempoSource*>(channel->source())->setPitchSemitones(value))
        return fail(AudioError::IllegalParam, false);
      break;
    }
    default:
      return fail(AudioError::IllegalType, false);
  }
  AudioErrors::set(AudioError::Ok);
  return true;
}

bool getAttribute(AudioHandle handle, AudioAttribute attribute, float* value) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  if (!value) return fail(AudioError::IllegalParam, false);
  switch (attribute) {
    case AudioAttribute::Volume:
      *value = channel->volume();
      break;
    case AudioAttribute::TempoPitch: {
      if (channel->kind() != Channel::Kind::Tempo) return fail(AudioError::IllegalType, false);
      std::lock_guard<std::mutex> guard(channel->sourceMutex());
      *value = static_cast<TempoSource*>(channel->source())->pitchSemitones();
      break;
    }
    default:
      return fail(AudioError::IllegalType, false);
  }
  AudioErrors::set(AudioError::Ok);
  return true;
}

bool slideAttribute(AudioHandle handle, AudioAttribute attribute, float value, int ms) {
  if (attribute != AudioAttribute::Volume) return setAttribute(handle, attribute, value);
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  if (!std::isfinite(value)) return fail(AudioError::IllegalParam, false);
  channel->slideVolume(std::max(value, 0.0f), ms);
  AudioErrors::set(AudioError::Ok);
  return true;
}

bool isSliding(AudioHandle handle, AudioAttribute attribute) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  AudioErrors::set(AudioError::Ok);
  return attribute == AudioAttribute::Volume && channel->sliding();
}

AudioHandle setSync(AudioHandle handle, AudioSyncType type, uint64_t param, AudioSyncProc proc) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return 0;
  switch (type) {
    case AudioSyncType::End:
    case AudioSyncType::SlideEnd:
    case AudioSyncType::Free:
    case AudioSyncType::MetaMixTime:
    case AudioSyncType::WmaMeta:
      break;
    default:
      return fail(AudioError::IllegalType, AudioHandle{0});
  }
  if (!proc) return fail(AudioError::IllegalParam, AudioHandle{0});
  SyncRecord record;
  record.handle = newHandle();
  record.type = type;
  record.procedure = std::move(proc);
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  record.setAt = lib.dispatcher ? lib.dispatcher->now() : 0;
  lib.syncs[handle].push_back(record);
  AudioErrors::set(AudioError::Ok);
  return record.handle;
}

bool removeSync(AudioHandle handle, AudioHandle sync) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  const auto found = lib.syncs.find(handle);
  if (found != lib.syncs.end()) {
    auto& records = found->second;
    const auto position =
        std::find_if(records.begin(), records.end(), [sync](const SyncRecord& record) { return record.handle == sync; });
    if (position != records.end()) {
      records.erase(position);
      AudioErrors::set(AudioError::Ok);
      return true;
    }
  }
  return fail(AudioError::Handle, false);
}

void waitForSyncs() {
  SyncDispatcher* syncs = nullptr;
  {
    Library& lib = library();
    std::lock_guard<std::mutex> guard(lib.mutex);
    syncs = lib.dispatcher.get();
  }
  if (syncs) syncs->waitUntilDelivered();
}

// --- DSP and effects ---------------------------------------------------------------------------

namespace {
AudioHandle attachEffect(AudioHandle handle, std::shared_ptr<ChannelEffect> effect, int priority, int type,
                         AudioHandle effectHandle = 0) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return 0;
  if (!effect) return fail(AudioError::IllegalParam, AudioHandle{0});
  if (effectHandle == 0) effectHandle = newHandle();
  effect->prepare(channel->channels(), channel->sampleRate());
  {
    std::lock_guard<std::recursive_mutex> guard(channel->lock());
    channel->effects().add(effectHandle, priority, effect);
  }
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  lib.effects[effectHandle] = EffectRecord{handle, type, std::move(effect)};
  AudioErrors::set(AudioError::Ok);
  return effectHandle;
}

bool detachEffect(AudioHandle handle, AudioHandle effectHandle) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  std::shared_ptr<ChannelEffect> removed;
  {
    std::lock_guard<std::recursive_mutex> guard(channel->lock());
    removed = channel->effects().remove(effectHandle);
  }
  if (!removed) return fail(AudioError::Handle, false);
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  lib.effects.erase(effectHandle);
  AudioErrors::set(AudioError::Ok);
  return true;
}

// Runs `change` on an effect of the given type under its channel's lock.
template <typename Effect, typename Change>
bool withEffect(AudioHandle fx, AudioFxType type, Change change) {
  std::shared_ptr<ChannelEffect> effect;
  AudioHandle channelHandle = 0;
  {
    Library& lib = library();
    std::lock_guard<std::mutex> guard(lib.mutex);
    const auto found = lib.effects.find(fx);
    if (found == lib.effects.end()) return fail(AudioError::Handle, false);
    if (found->second.type != static_cast<int>(type)) return fail(AudioError::IllegalType, false);
    effect = found->second.effect;
    channelHandle = found->second.channel;
  }
  std::shared_ptr<Channel> channel = findChannel(channelHandle);
  if (!channel) return false;
  std::lock_guard<std::recursive_mutex> guard(channel->lock());
  if (!change(static_cast<Effect&>(*effect))) return fail(AudioError::IllegalParam, false);
  AudioErrors::set(AudioError::Ok);
  return true;
}
}  // namespace

AudioHandle setDsp(AudioHandle channel, AudioDspProc proc, int priority) {
  if (!proc) return fail(AudioError::IllegalParam, AudioHandle{0});
  const AudioHandle dsp = newHandle();
  return attachEffect(channel, std::make_shared<DspProcedureEffect>(std::move(proc), dsp, channel), priority, 0, dsp);
}

bool removeDsp(AudioHandle channel, AudioHandle dsp) { return detachEffect(channel, dsp); }

AudioHandle setFx(AudioHandle channel, AudioFxType type, int priority) {
  switch (type) {
    case AudioFxType::ParametricEq:
      return attachEffect(channel, std::make_shared<ParametricEqBand>(), priority, static_cast<int>(type));
    case AudioFxType::Reverb:
      return attachEffect(channel, std::make_shared<Reverb>(), priority, static_cast<int>(type));
  }
  return fail(AudioError::IllegalType, AudioHandle{0});
}

AudioHandle setEffect(AudioHandle channel, std::shared_ptr<ChannelEffect> effect, int priority) {
  return attachEffect(channel, std::move(effect), priority, 0);
}

bool removeFx(AudioHandle channel, AudioHandle fx) { return detachEffect(channel, fx); }

bool fxSetParameters(AudioHandle fx, const ParametricEqParameters& parameters) {
  return withEffect<ParametricEqBand>(fx, AudioFxType::ParametricEq,
                                      [&](ParametricEqBand& band) { return band.setParameters(parameters); });
}

bool fxGetParameters(AudioHandle fx, ParametricEqParameters* parameters) {
  if (!parameters) return fail(AudioError::IllegalParam, false);
  return withEffect<ParametricEqBand>(fx, AudioFxType::ParametricEq, [&](ParametricEqBand& band) {
    *parameters = band.parameters();
    return true;
  });
}

bool fxSetParameters(AudioHandle fx, const ReverbParameters& parameters) {
  return withEffect<Reverb>(fx, AudioFxType::Reverb, [&](Reverb& reverb) { return reverb.setParameters(parameters); });
}

bool fxGetParameters(AudioHandle fx, ReverbParameters* parameters) {
  if (!parameters) return fail(AudioError::IllegalParam, false);
  return withEffect<Reverb>(fx, AudioFxType::Reverb, [&](Reverb& reverb) {
    *parameters = reverb.parameters();
    return true;
  });
}

// --- Tags ---------------------------------------------------------------------------------------

const char* tags(AudioHandle handle, AudioTagType type) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return nullptr;
  const char* text = channel->tag(static_cast<int>(type));
  if (!text) return fail(AudioError::NotAvailable, text);
  AudioErrors::set(AudioError::Ok);
  return text;
}

int liveChannelCount() { return Channel::liveCount(); }

}  // namespace AudioLibrary
