// Attributes, syncs, DSP procedures, effects and tags of the audio library's channels.
#include <algorithm>
#include <cmath>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/Channel.h"
#include "platform/audio/DspProcedureEffect.h"
#include "platform/audio/LibraryState.h"
#include "platform/audio/SyncDispatcher.h"
#include "platform/audio/TempoSource.h"

namespace AudioLibrary {

using namespace AudioLibraryInternal;
using AudioErrors::fail;

// --- Attributes, syncs -------------------------------------------------------------------------

bool setAttribute(AudioHandle handle, AudioAttribute attribute, float value) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  // NaN and infinities are refused before they can reach the volume or the pitch.
  if (!std::isfinite(value)) return fail(AudioError::IllegalParam, false);
  switch (attribute) {
    case AudioAttribute::Volume:
      // Negative volumes become 0; no upper limit is applied here.
      channel->setVolume(std::max(value, 0.0f));
      break;
    case AudioAttribute::TempoPitch: {
      // This check is what makes the cast of the source to TempoSource valid.
      if (channel->kind() != Channel::Kind::Tempo) return fail(AudioError::IllegalType, false);
      bool changed = false;
      {
        // The mutex covers only the comparison and the change. The block ends before the seek
        // below, which goes through the channel again and must not find the mutex held by this
        // call.
        std::lock_guard<std::mutex> guard(channel->sourceMutex());
        auto* tempo = static_cast<TempoSource*>(channel->source());
        // Read before the new value is set, because setting the same pitch again should not cause
        // a needless seek.
        changed = tempo->pitchSemitones() != value;
        if (!tempo->setPitchSemitones(value)) return fail(AudioError::IllegalParam, false);
      }
      // What is decoded ahead was shifted by the old pitch: decoding again from what is being
      // heard makes the new key sound at once rather than after the playback buffer.
      if (changed && !channel->decodeOnly()) setPosition(handle, position(handle));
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
      // Held until the value has been read, so it cannot be mixed up with a change made by
      // setAttribute() on another thread.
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
  // Only the volume can slide. Other attributes are set at once and `ms` is ignored.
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
  // Attributes that cannot slide give false without an error.
  return attribute == AudioAttribute::Volume && channel->sliding();
}

// Registers a procedure for an event of the channel and returns a handle for removeSync(), or 0 on
// failure. Several syncs of the same type may be set on a channel; each has its own handle.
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
  // The check that the channel still exists and the insertion have to happen under one lock.
  // Otherwise the channel could be freed between them, and the [] operator would create a new
  // table for it.
  std::lock_guard<std::mutex> guard(lib.mutex);
  // Freed meanwhile by another thread: its tables are gone and must stay gone.
  if (!lib.channels.count(handle)) return fail(AudioError::Handle, AudioHandle{0});
  // Notes when the sync was set, on the dispatcher's own clock; without a dispatcher it is 0.
  record.setAt = lib.dispatcher ? lib.dispatcher->now() : 0;
  lib.syncs[handle].push_back(record);
  AudioErrors::set(AudioError::Ok);
  return record.handle;
}

// The sync must belong to the channel given. An unknown channel, an unknown sync and a sync of
// another channel all give the Handle error.
bool removeSync(AudioHandle handle, AudioHandle sync) {
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  const auto found = lib.syncs.find(handle);
  if (found != lib.syncs.end()) {
    auto& records = found->second;
    const auto position = std::find_if(records.begin(), records.end(),
                                       [sync](const SyncRecord& record) { return record.handle == sync; });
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
  // Waits without the library's mutex. A procedure being delivered may call setSync() or
  // removeSync(), which need that mutex, so waiting with it held could block for good.
  if (syncs) syncs->waitUntilDelivered();
}

// --- DSP and effects ---------------------------------------------------------------------------

namespace {
// Common path of setDsp(), setFx() and setEffect(). The effect is entered twice: in the channel's
// chain, which does the processing, and in the library's table, where withEffect() finds it by
// handle.
AudioHandle attachEffect(AudioHandle handle, std::shared_ptr<ChannelEffect> effect, int priority, int type,
                         AudioHandle effectHandle = 0) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return 0;
  if (!effect) return fail(AudioError::IllegalParam, AudioHandle{0});
  // A caller that needed the handle earlier passes it in; for the others one is made here.
  if (effectHandle == 0) effectHandle = newHandle();
  // Done before the effect joins the chain, so it is never run without knowing the channel count
  // and rate.
  effect->prepare(channel->channels(), channel->sampleRate());
  {
    // The channel's lock is released before the library's mutex is taken, so this function never
    // holds both.
    std::lock_guard<std::recursive_mutex> guard(channel->lock());
    channel->effects().add(effectHandle, priority, effect);
  }
  Library& lib = library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  if (!lib.channels.count(handle)) return fail(AudioError::Handle, AudioHandle{0});  // freed meanwhile
  // The type stored here is what withEffect() later compares before it casts, so it has to match
  // the real class of the effect.
  lib.effects[effectHandle] = EffectRecord{handle, type, std::move(effect)};
  AudioErrors::set(AudioError::Ok);
  return effectHandle;
}

bool detachEffect(AudioHandle handle, AudioHandle effectHandle) {
  std::shared_ptr<Channel> channel = findChannel(handle);
  if (!channel) return false;
  // Declared outside the locked block to keep the effect alive until the function returns. If this
  // is the last reference, the effect is destroyed after both locks have been released.
  std::shared_ptr<ChannelEffect> removed;
  {
    std::lock_guard<std::recursive_mutex> guard(channel->lock());
    removed = channel->effects().remove(effectHandle);
  }
  // An effect that is not on this channel leaves the library's table untouched.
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
  // Both values are copied out under the library's mutex, which is released before the channel is
  // looked up and locked. The shared pointer keeps the effect alive even if another thread removes
  // it in between.
  std::shared_ptr<ChannelEffect> effect;
  AudioHandle channelHandle = 0;
  {
    Library& lib = library();
    std::lock_guard<std::mutex> guard(lib.mutex);
    const auto found = lib.effects.find(fx);
    if (found == lib.effects.end()) return fail(AudioError::Handle, false);
    // Guards the cast below: reverb parameters sent to an equaliser band end here with
    // IllegalType.
    if (found->second.type != static_cast<int>(type)) return fail(AudioError::IllegalType, false);
    effect = found->second.effect;
    channelHandle = found->second.channel;
  }
  std::shared_ptr<Channel> channel = findChannel(channelHandle);
  if (!channel) return false;
  std::lock_guard<std::recursive_mutex> guard(channel->lock());
  // Runs with the channel locked, so parameters do not change in the middle of processing under
  // that lock. A false result from `change` is reported as IllegalParam.
  if (!change(static_cast<Effect&>(*effect))) return fail(AudioError::IllegalParam, false);
  AudioErrors::set(AudioError::Ok);
  return true;
}
}  // namespace

AudioHandle setDsp(AudioHandle channel, AudioDspProc proc, int priority) {
  if (!proc) return fail(AudioError::IllegalParam, AudioHandle{0});
  // Made here and not in attachEffect(), because the effect object needs its own handle when it is
  // constructed.
  const AudioHandle dsp = newHandle();
  return attachEffect(channel, std::make_shared<DspProcedureEffect>(std::move(proc), dsp, channel), priority,
                      0, dsp);
}

// Shares detachEffect() with removeFx(); the kind of effect is not checked, only that it is on the
// channel.
bool removeDsp(AudioHandle channel, AudioHandle dsp) { return detachEffect(channel, dsp); }

// Creates one of the built-in effects. Its parameters are set and read afterwards with
// fxSetParameters() and fxGetParameters().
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
  // Stored with type 0, as DSP procedures are. A null effect is refused by attachEffect().
  return attachEffect(channel, std::move(effect), priority, 0);
}

bool removeFx(AudioHandle channel, AudioHandle fx) { return detachEffect(channel, fx); }

bool fxSetParameters(AudioHandle fx, const ParametricEqParameters& parameters) {
  // The band decides whether the values are acceptable; if it refuses them, the caller gets
  // IllegalParam.
  return withEffect<ParametricEqBand>(fx, AudioFxType::ParametricEq,
                                      [&](ParametricEqBand& band) { return band.setParameters(parameters); });
}

bool fxGetParameters(AudioHandle fx, ParametricEqParameters* parameters) {
  // Tested before the handle is looked up, so a null pointer gives IllegalParam even when the
  // handle is wrong too.
  if (!parameters) return fail(AudioError::IllegalParam, false);
  return withEffect<ParametricEqBand>(fx, AudioFxType::ParametricEq, [&](ParametricEqBand& band) {
    *parameters = band.parameters();
    // Reading cannot be refused, so this only tells withEffect() that all went well.
    return true;
  });
}

// The overload is chosen by the type of the parameters, and the handle must belong to an effect of
// that same kind.
bool fxSetParameters(AudioHandle fx, const ReverbParameters& parameters) {
  return withEffect<Reverb>(fx, AudioFxType::Reverb,
                            [&](Reverb& reverb) { return reverb.setParameters(parameters); });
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
  // Passing the null `text` on makes fail() return a null pointer of the right type.
  if (!text) return fail(AudioError::NotAvailable, text);
  AudioErrors::set(AudioError::Ok);
  return text;
}

int liveChannelCount() { return Channel::liveCount(); }

}  // namespace AudioLibrary
