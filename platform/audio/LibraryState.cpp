#include "platform/audio/LibraryState.h"

#include <QStringList>
#include <algorithm>

#include "platform/audio/AudioConfig.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/Channel.h"
#include "platform/audio/DeviceMixer.h"
#include "platform/audio/FeederPool.h"
#include "platform/audio/NullOutputBackend.h"
#include "platform/audio/SdlOutputBackend.h"
#include "platform/audio/SyncDispatcher.h"
#include "platform/audio/TempoSource.h"

namespace AudioLibraryInternal {

using AudioErrors::fail;

namespace {
const QString kNoSoundName = QStringLiteral("No sound");
const QString kDefaultName = QStringLiteral("Default");
void dispatch(const AudioEvent& event);
}  // namespace

Library& library() {
  // Never destroyed: channels may still be freed by other threads while the process exits.
  static Library* instance = new Library;
  return *instance;
}

AudioHandle newHandle() { return library().nextHandle.fetch_add(1); }

int& currentDevice() {
  thread_local int device = 0;
  return device;
}

// Starts the sync thread, and with `decoders` the decoder threads; lib.mutex held. The decoder
// threads start with the first channel, so the thread count the engine configures right after
// opening its device is the one used.
void ensureThreads(Library& lib, bool decoders) {
  if (!lib.dispatcher) lib.dispatcher = std::make_unique<SyncDispatcher>(&dispatch, lib.syncRingCapacity);
  if (decoders && !lib.feeders) {
    const AudioConfig& config = AudioConfig::instance();
    lib.feeders = std::make_unique<FeederPool>(config.updateThreads.load());
  }
}

std::shared_ptr<OutputBackendFactory> outputFactory(Library& lib) {
  if (lib.outputs) return lib.outputs;
  if (qgetenv("QORVANE_AUDIO") == "null") return nullptr;
  static const auto sdl = std::make_shared<SdlOutputBackendFactory>();
  return sdl;
}

// lib.mutex held.
void enumerateDevices(Library& lib, bool refresh) {
  if (lib.enumerated && !refresh) return;
  QStringList names;
  const std::shared_ptr<OutputBackendFactory> factory = outputFactory(lib);
  const bool server = factory && factory->outputs(&names);
  auto namedSlot = [](const QString& name) {
    DeviceSlot slot;
    slot.info.name = name;
    slot.info.driver = QStringLiteral("output");
    slot.info.flags = AudioDeviceInfo::kEnabled;
    return slot;
  };
  if (!lib.enumerated) {
    lib.enumerated = true;
    // Device 1 is the system's default output, as device numbers from 1 expect, then the named
    // outputs, then "No sound".
    if (server) {
      DeviceSlot systemDefault = namedSlot(kDefaultName);
      systemDefault.systemDefault = true;
      systemDefault.info.flags |= AudioDeviceInfo::kDefault;
      lib.devices.push_back(std::move(systemDefault));
    }
    for (const QString& name : names) lib.devices.push_back(namedSlot(name));
    DeviceSlot noSound = namedSlot(kNoSoundName);
    noSound.info.driver = QStringLiteral("null");
    noSound.noSound = true;
    if (!server) noSound.info.flags |= AudioDeviceInfo::kDefault;
    lib.devices.push_back(std::move(noSound));
    return;
  }
  // Numbers already handed out stay valid: an output that went is only disabled, a new one joins
  // before "No sound" (after it while "No sound" is open, so an open device never moves).
  for (DeviceSlot& slot : lib.devices) {
    if (slot.noSound || slot.systemDefault) continue;
    const bool present = names.contains(slot.info.name);
    slot.info.flags = present ? (slot.info.flags | AudioDeviceInfo::kEnabled)
                              : (slot.info.flags & ~AudioDeviceInfo::kEnabled);
  }
  for (const QString& name : names) {
    const bool known = std::any_of(lib.devices.begin(), lib.devices.end(), [&name](const DeviceSlot& slot) {
      return !slot.noSound && !slot.systemDefault && slot.info.name == name;
    });
    if (known) continue;
    const auto noSound = std::find_if(lib.devices.begin(), lib.devices.end(),
                                      [](const DeviceSlot& slot) { return slot.noSound; });
    const bool noSoundFixed = noSound == lib.devices.end() || noSound->mixer;
    lib.devices.insert(noSoundFixed ? lib.devices.end() : noSound, namedSlot(name));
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
  if (openSlot(lib, currentDevice())) return currentDevice();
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
    // Under the mutex, so moveToDevice() either finishes first or sees the channel dead.
    channel->markDead();
  }
  channel->setState(ChannelState::Stopped);
  channel->stopNetworkFeeding();
  if (DeviceMixer* mixer = channel->device()) mixer->detach(channel.get());
  if (lib.feeders) lib.feeders->remove(channel.get());
  AudioEvent event;
  event.kind = AudioEvent::Kind::Destroy;
  event.channel = handle;
  lib.dispatcher->postQueued(event);
  if (channel->kind() == Channel::Kind::Tempo && (channel->flags() & AudioFlags::kFreeSource)) {
    AudioHandle source = 0;
    {
      std::lock_guard<std::mutex> sourceGuard(channel->sourceMutex());
      if (auto* tempo = dynamic_cast<TempoSource*>(channel->source()))
        source = tempo->decodeChannel()->handle();
    }
    if (source) freeInternal(source, true);
  }
  return true;
}

namespace {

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

void deliverSync(const AudioEvent& event) {
  for (const SyncRecord& record : syncsOf(event, static_cast<AudioSyncType>(event.type)))
    record.procedure(record.handle, event.channel, event.data);
}

void deliverEnded(const AudioEvent& event) {
  Library& lib = library();
  for (const SyncRecord& record : syncsOf(event, AudioSyncType::End))
    record.procedure(record.handle, event.channel, 0);
  bool autoFree = false;
  {
    std::lock_guard<std::mutex> guard(lib.mutex);
    const auto found = lib.channels.find(event.channel);
    autoFree = found != lib.channels.end() && found->second->autoFree();
  }
  if (autoFree) freeInternal(event.channel, true);
}

// The events the mixing thread kept with their channels while the sync queue was full.
void deliverKept(const AudioEvent& recover) {
  Library& lib = library();
  std::vector<std::shared_ptr<Channel>> channels;
  {
    std::lock_guard<std::mutex> guard(lib.mutex);
    channels.reserve(lib.channels.size());
    for (const auto& entry : lib.channels) channels.push_back(entry.second);
  }
  for (const std::shared_ptr<Channel>& channel : channels) {
    const Channel::KeptEvents kept = channel->takeKeptEvents();
    AudioEvent event;
    event.channel = channel->handle();
    event.raisedAt = kept.raisedAt != 0 ? kept.raisedAt : recover.raisedAt;
    event.kind = AudioEvent::Kind::Sync;
    event.type = static_cast<uint32_t>(AudioSyncType::SlideEnd);
    event.data = static_cast<uint32_t>(AudioAttribute::Volume);
    for (uint32_t i = 0; i < kept.slideEnds; ++i) deliverSync(event);
    if (kept.ended) {
      event.kind = AudioEvent::Kind::Ended;
      event.type = 0;
      event.data = 0;
      deliverEnded(event);
    }
  }
}

// On the sync thread, in the order the events were raised.
void dispatch(const AudioEvent& event) {
  Library& lib = library();
  switch (event.kind) {
    case AudioEvent::Kind::Sync:
      deliverSync(event);
      break;
    case AudioEvent::Kind::Ended:
      deliverEnded(event);
      break;
    case AudioEvent::Kind::Recover:
      deliverKept(event);
      break;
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

}  // namespace

AudioHandle registerChannel(const std::shared_ptr<Channel>& channel, DeviceMixer* mixer, bool network) {
  Library& lib = library();
  if (mixer) {
    const AudioConfig& config = AudioConfig::instance();
    if (!channel->prepareForPlayback(network ? config.netBufferMs.load() : config.playbackBufferMs.load()))
      return fail(AudioError::Format, AudioHandle{0});
  }
  {
    // The device may have been freed while the stream was opening (a slow server): check and
    // attach in one step, so freeDevice() either sees the channel or the channel sees no device.
    std::lock_guard<std::mutex> guard(lib.mutex);
    if (!lib.feeders || !lib.dispatcher) return fail(AudioError::Init, AudioHandle{0});
    if (mixer) {
      const bool open = std::any_of(lib.devices.begin(), lib.devices.end(),
                                    [mixer](const DeviceSlot& slot) { return slot.mixer.get() == mixer; });
      if (!open) return fail(AudioError::Init, AudioHandle{0});
      channel->setDevice(mixer);
      mixer->attach(channel.get());
    }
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

void freeChannelsOn(DeviceMixer* mixer) {
  Library& lib = library();
  std::vector<AudioHandle> handles;
  {
    std::lock_guard<std::mutex> guard(lib.mutex);
    for (const auto& [handle, channel] : lib.channels)
      if (!mixer || channel->device() == mixer) handles.push_back(handle);
  }
  for (AudioHandle handle : handles) freeInternal(handle, true);
}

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

}  // namespace AudioLibraryInternal
