#pragma once
// The audio library's shared state and the steps its operations have in common. Internal to
// platform/audio: the public face is AudioLibrary.h.

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioEvent.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/ChannelEffect.h"

class Channel;
class DeviceMixer;
class FeederPool;
class OutputBackendFactory;
class SyncDispatcher;

namespace AudioLibraryInternal {

struct DeviceSlot {
  AudioDeviceInfo info;
  bool noSound = false;
  bool systemDefault = false;  // the sound server's default output, whatever it is now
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
  std::shared_ptr<OutputBackendFactory> outputs;  // null: the sound server's (SDL)
  std::unordered_map<AudioHandle, std::shared_ptr<Channel>> channels;
  std::unordered_map<AudioHandle, EffectRecord> effects;
  std::unordered_map<AudioHandle, std::vector<SyncRecord>> syncs;       // by channel
  std::unordered_map<AudioHandle, std::vector<SyncRecord>> freedSyncs;  // Free syncs still to deliver
  std::atomic<uint32_t> nextHandle{0x10000};
  std::unique_ptr<SyncDispatcher> dispatcher;
  size_t syncRingCapacity = 4096;  // of the next dispatcher; tests make it small to fill it
  std::unique_ptr<FeederPool> feeders;
};

Library& library();
AudioHandle newHandle();
// The device the calling thread selected or initialised (0 = none).
int& currentDevice();

// Starts the sync thread, and with `decoders` the decoder threads; lib.mutex held.
void ensureThreads(Library& lib, bool decoders);
// Lists the devices the first time; with `refresh` asks the outputs again, adding new ones and
// disabling those gone, while every listed device keeps its number. lib.mutex held.
void enumerateDevices(Library& lib, bool refresh = false);
// The outputs in use, lib.mutex held; null when only "No sound" is wanted (QORVANE_AUDIO=null).
std::shared_ptr<OutputBackendFactory> outputFactory(Library& lib);
// The open slot of a device number, or null; lib.mutex held.
DeviceSlot* openSlot(Library& lib, int device);
// The calling thread's device: the one it selected or initialised, else the last initialised; -1
// when none is open. lib.mutex held.
int resolveDevice(Library& lib);

// A live channel, or null with the Handle error.
std::shared_ptr<Channel> findChannel(AudioHandle handle);
// Removes a channel from every table and thread and queues its Free syncs. `evenIfDead` frees a
// channel that ended by itself (its handle already stopped answering).
bool freeInternal(AudioHandle handle, bool evenIfDead);
// Registers a new channel on `mixer` (null for decode channels).
AudioHandle registerChannel(const std::shared_ptr<Channel>& channel, DeviceMixer* mixer,
                            bool network = false);
// The current device's mixer for a new channel (null for decode-only ones); *ok false with the
// Init error when a playing channel has no device. Starts the library's threads.
DeviceMixer* mixerForNewChannel(bool decodeOnly, bool* ok);
SyncDispatcher* dispatcher();
// Frees every channel on `mixer` (every channel at all when null).
void freeChannelsOn(DeviceMixer* mixer);
// The virtual clock's step before each block: tops up every playing channel.
void feedAllNow();

}  // namespace AudioLibraryInternal
