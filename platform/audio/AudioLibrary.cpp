/*
 * Opens, selects and closes output devices, holds the configuration calls and tears the library
 * down. The shared state sits in the Library object behind its mutex; device n lives in slot n - 1
 * and counts as open while that slot owns a DeviceMixer. init fills the slot and makes the device
 * current for the calling thread; start, stop, volume and setVolume then reach its mixer through
 * currentMixer. Closing goes in a fixed order: take the mixer out of the table under the lock,
 * release the lock, free the channels, destroy the mixer.
 */
#include "platform/audio/AudioLibrary.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioConfig.h"
#include "platform/audio/Channel.h"
#include "platform/audio/DeviceMixer.h"
#include "platform/audio/FeederPool.h"
#include "platform/audio/LibraryState.h"
#include "platform/audio/NullOutputBackend.h"
#include "platform/audio/OutputBackendFactory.h"
#include "platform/audio/SdlOutputBackend.h"
#include "platform/audio/SyncDispatcher.h"
#include "platform/log/Log.h"

namespace AudioLibrary {

using namespace AudioLibraryInternal;
using AudioErrors::fail;

namespace {
constexpr uint32_t kVersion = 0x02040000;
constexpr int kDirectSoundVersion = 9;

// Tops up every decode-ahead buffer before a virtual block.
class FeedAllBeforeBlock : public VirtualBlockHook {
 public:
  void BeforeVirtualBlock() override { feedAllNow(); }
};
}  // namespace

// --- Library ---------------------------------------------------------------------------------

uint32_t version() { return kVersion; }

uint32_t loadPlugin(const QString& fileName) {
  Log::message(QStringLiteral("Audio: decoders are built in; \"%1\" is not loaded").arg(fileName));
  // The 0 returned here is not a failure, and the Ok code lets the caller tell.
  AudioErrors::set(AudioError::Ok);
  return 0;
}

bool setConfig(ConfigOption option, int value) {
  AudioConfig& config = AudioConfig::instance();
  // Values out of range are pulled to the nearest limit, not refused: an UpdatePeriodMs of 250 is
  // stored as 100, one of 2 as 5. The two network times have a lower limit only.
  switch (option) {
    case ConfigOption::PlaybackBufferMs:
      config.playbackBufferMs = std::clamp(value, 100, 60000);
      break;
    case ConfigOption::UpdatePeriodMs:
      config.updatePeriodMs = std::clamp(value, 5, 100);
      break;
    case ConfigOption::GlobalStreamVolume:
      config.globalStreamVolume = std::clamp(value, 0, 10000);
      break;
    case ConfigOption::NetTimeoutMs:
      config.netTimeoutMs = std::max(value, 0);
      break;
    case ConfigOption::NetBufferMs:
      config.netBufferMs = std::max(value, 0);
      break;
    case ConfigOption::NetPlaylist:
      config.netPlaylist = std::clamp(value, 0, 2);
      break;
    case ConfigOption::UpdateThreads:
      config.updateThreads = std::clamp(value, 1, 16);
      break;
    // Reached by a number cast to ConfigOption that names no option; nothing is stored.
    default:
      return fail(AudioError::IllegalType, false);
  }
  AudioErrors::set(AudioError::Ok);
  return true;
}

int config(ConfigOption option) {
  const AudioConfig& config = AudioConfig::instance();
  // Set up front because the cases return directly; an unknown option replaces it with IllegalType
  // at the end.
  AudioErrors::set(AudioError::Ok);
  switch (option) {
    case ConfigOption::PlaybackBufferMs:
      return config.playbackBufferMs;
    case ConfigOption::UpdatePeriodMs:
      return config.updatePeriodMs;
    case ConfigOption::GlobalStreamVolume:
      return config.globalStreamVolume;
    case ConfigOption::NetTimeoutMs:
      return config.netTimeoutMs;
    case ConfigOption::NetBufferMs:
      return config.netBufferMs;
    case ConfigOption::NetPlaylist:
      return config.netPlaylist;
    case ConfigOption::UpdateThreads:
      return config.updateThreads;
  }
  return fail(AudioError::IllegalType, -1);
}

void shutdown() {
  Library& lib = library();
  // Devices leave the table first, so a stream still opening elsewhere cannot join them.
  std::vector<std::unique_ptr<DeviceMixer>> closing;
  {
    std::lock_guard<std::mutex> guard(lib.mutex);
    for (DeviceSlot& slot : lib.devices)
      if (slot.mixer) closing.push_back(std::move(slot.mixer));
    lib.devices.clear();
    lib.enumerated = false;
    lib.lastInitialised = -1;
  }
  freeChannelsOn(nullptr);
  // Freed channels are destroyed through the dispatcher's events, so wait for it while the mixers
  // and the sync tables still exist.
  if (lib.dispatcher) lib.dispatcher->waitUntilDelivered();
  std::unique_ptr<SyncDispatcher> dispatcher;
  std::unique_ptr<FeederPool> feeders;
  {
    // Only the move happens under the lock; the dispatcher and the feeders are destroyed after it
    // is released.
    std::lock_guard<std::mutex> guard(lib.mutex);
    lib.syncs.clear();
    lib.freedSyncs.clear();
    lib.effects.clear();
    dispatcher = std::move(lib.dispatcher);
    feeders = std::move(lib.feeders);
  }
  // The mixers go first, then the feeders, and the dispatcher last, as mixing threads raise events
  // for it.
  closing.clear();
  feeders.reset();
  dispatcher.reset();
  // Device numbers start at 1, so 0 means none chosen. This resets the calling thread's choice
  // only.
  currentDevice() = 0;
}

// --- Devices ----------------------------------------------------------------------------------

bool deviceInfo(int device, AudioDeviceInfo* info) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  // An enumeration starts at device 1: ask the outputs again, so one plugged in since shows.
  enumerateDevices(lib, device == 1);
  if (device < 1 || device > static_cast<int>(lib.devices.size())) return fail(AudioError::Device, false);
  const DeviceSlot& slot = lib.devices[device - 1];
  *info = slot.info;
  // The flag goes into the caller's copy, not into the slot, so a device closed later is not still
  // reported as initialised.
  if (slot.mixer) info->flags |= AudioDeviceInfo::kInitialised;
  AudioErrors::set(AudioError::Ok);
  return true;
}

bool init(int device, int frequency, uint32_t flags) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  enumerateDevices(lib);
  ensureThreads(lib, false);
  // -1 asks for the default output, which is listed first.
  if (device == -1) device = 1;
  if (device < 1 || device > static_cast<int>(lib.devices.size())) return fail(AudioError::Device, false);
  if (frequency <= 0) return fail(AudioError::Frequency, false);
  DeviceSlot& slot = lib.devices[device - 1];
  // A second init of an open device fails and leaves its mixer and the thread's current device as
  // they were.
  if (slot.mixer) return fail(AudioError::Already, false);
  std::unique_ptr<OutputBackend> backend;
  if (slot.noSound) {
    backend = std::make_unique<NullOutputBackend>(lib.nullVirtualClock);
  } else if (const std::shared_ptr<OutputBackendFactory> factory = outputFactory(lib)) {
    backend = factory->create(slot.systemDefault ? QString() : slot.info.name);
  }
  if (!backend) return fail(AudioError::Driver, false);
  // The type is tested rather than slot.noSound, so a null backend made by a factory is recognised
  // too. The pointer is taken before the mixer takes over ownership, which does not move the
  // object.
  auto* noSound = dynamic_cast<NullOutputBackend*>(backend.get());
  auto mixer = std::make_unique<DeviceMixer>(std::move(backend));
  // Static because the backend keeps a plain pointer to it, and it has to outlive this call.
  static FeedAllBeforeBlock feedAll;
  if (noSound && noSound->virtualClock()) noSound->setBeforeVirtualBlock(&feedAll);
  // The slot is filled only after a successful open: on failure the local mixer is destroyed, the
  // device stays closed and init may be tried again.
  if (!mixer->open()) return fail(AudioError::Driver, false);
  slot.mixer = std::move(mixer);
  currentDevice() = device;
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
  // A listed device is not enough; it must have been opened by init. On failure the thread's
  // current device stays as it was.
  if (!lib.devices[device - 1].mixer) return fail(AudioError::Init, false);
  currentDevice() = device;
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
  std::unique_ptr<DeviceMixer> closing;
  int device = -1;
  {
    std::lock_guard<std::mutex> guard(lib.mutex);
    device = resolveDevice(lib);
    if (device < 0) return fail(AudioError::Init, false);
    // From here setDevice refuses this number with Init, while the local pointer keeps the mixer
    // alive for the steps below.
    closing = std::move(lib.devices[device - 1].mixer);
    if (lib.lastInitialised == device) lib.lastInitialised = -1;
  }
  // The device keeps mixing until its channels are gone; none can join it any more.
  freeChannelsOn(closing.get());
  closing.reset();
  // The device resolved above need not be the number this thread had chosen, so the choice is
  // cleared only if it names the closed device.
  if (currentDevice() == device) currentDevice() = 0;
  AudioErrors::set(AudioError::Ok);
  return true;
}

namespace {
// Returns the mixer of the calling thread's device, or null with the Init code already set, so
// callers just return their own failure value. The lock is released on return: the pointer is good
// only until freeDevice or shutdown closes that device.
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
  // The pool may not exist, for instance after shutdown.
  if (FeederPool* feeders = library().feeders.get()) feeders->wake();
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
  // -1 lies outside the gain range, so it cannot be mistaken for a volume.
  if (!mixer) return -1.0f;
  AudioErrors::set(AudioError::Ok);
  return mixer->masterGain();
}

bool setVolume(float volume) {
  DeviceMixer* mixer = currentMixer();
  if (!mixer) return false;
  // The finite test is what stops NaN, for which both comparisons are false. Unlike setConfig, a
  // value out of range is refused and the old gain stays.
  if (!std::isfinite(volume) || volume < 0.0f || volume > 1.0f) return fail(AudioError::IllegalParam, false);
  mixer->setMasterGain(volume);
  AudioErrors::set(AudioError::Ok);
  return true;
}

void setNullDeviceVirtualClock(bool virtualClock) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  // init reads this when it creates a backend, so devices already open keep their clock.
  lib.nullVirtualClock = virtualClock;
}

NullOutputBackend* nullOutput(int device) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  DeviceSlot* slot = openSlot(lib, device);
  if (!slot) return nullptr;
  // The cast gives null for an open device with a real output, the same answer as for a device
  // that is not open.
  return dynamic_cast<NullOutputBackend*>(slot->mixer->backend());
}

void setOutputBackendFactory(std::shared_ptr<OutputBackendFactory> factory) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  // Only stored here; open devices keep the backend they were created with.
  lib.outputs = std::move(factory);
}

}  // namespace AudioLibrary
