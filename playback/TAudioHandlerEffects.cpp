// The sound processing of the engine's channels: equaliser, reverb, volumes, the normaliser and the
// peak scan it rests on.

#include <QCoreApplication>
#include <QThread>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/ProcessValues.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/dsp/NormalizerGain.h"
#include "platform/log/Log.h"
#include "playback/TAudioHandler.h"

namespace {

constexpr std::array<float, EqualizerIndex::kBandCount> kBandCenters = {80,   170,  310,   600,   1000,
                                                                        3000, 6000, 12000, 14000, 16000};
constexpr float kBandwidthSemitones = 18.0f;
// Bands take priorities 11..20 and the reverb 10, so all of them run before the normaliser at 0.
constexpr int kFirstBandPriority = 11;
constexpr int kReverbPriority = 10;
constexpr int kNormalizerPriority = 0;
constexpr float kSilentMixDb = -96.0f;
// 20000 bytes of 16-bit stereo: about 0.11 s of a song per read while scanning.
constexpr int kScanBlockBytes = 40000;

// Reverb slider 0..20 to the mix level: 20 is full (0 dB), each step below takes 5 % off the
// linear level along the natural logarithm, and 0 or below is silent.
float reverbMixDb(int value) {
  const int c = 20 - value;
  if (c >= 20) return kSilentMixDb;
  return static_cast<float>(20.0 * std::log(1.0 - 0.05 * c));
}

}  // namespace

bool TAudioHandler::isDecodeChannel(AudioHandle channel) const {
  return AudioLibrary::channelDevice(channel) < 0 &&
         AudioErrors::last() == static_cast<int>(AudioError::Decode);
}

void TAudioHandler::SetupFX(const TEqualizerValues& values, AudioHandle channel) {
  if (!equalizerOn()) return;
  if (channel == 0) channel = GetActiveChannel();
  SetupEQ(values, channel);
  if (!normalizerOn()) return;
  Log::message(QStringLiteral("SetupFX: Normalizer enabled"));
  const TSongPtr song = currentSong();
  {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex);
    if (NormalizerDSP != 0 || channel == 0 || channel == RadioStream || channel == PushStream ||
        channel == PreviewStream || !song) {
      return;
    }
  }
  // Scanned without the engine's lock: the scanner thread holds the scan mutex while it sets up
  // its own channel under that lock.
  if (song->IsAudio() && song->GainFactor.load() == -1) ScanPeak(song, values);
  const int peak = song->GainFactor.load();
  if (peak == -1) return;
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  // The channel may have gone while its song was scanned.
  const auto found = channelEffects_.find(channel);
  if (found == channelEffects_.end()) return;
  // The field forgets the normaliser when its channel starts fading out; the channel does not.
  ChannelEffects& record = found->second;
  if (NormalizerDSP != 0 || record.normalizer != 0) return;
  AudioLibrary::lockChannel(channel, true);
  NormalizerDSP = AudioLibrary::setEffect(channel, std::make_shared<NormalizerGain>(NormalizerTarget, peak),
                                          kNormalizerPriority);
  record.normalizer = NormalizerDSP;
  if (NormalizerDSP != 0) Log::message(QStringLiteral("SetupFX: Normalizer applied"));
  AudioLibrary::lockChannel(channel, false);
}

void TAudioHandler::SetupEQ(const TEqualizerValues& values, AudioHandle channel) {
  // Asked before the lock: the switch belongs to the settings dialog, and the scanner thread
  // comes here too.
  setupEqualizer(values, channel, equalizerOn());
}

void TAudioHandler::setupEqualizer(const TEqualizerValues& values, AudioHandle channel, bool equalizer) {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  if (channel == 0) return;
  const bool known = channelEffects_.count(channel) != 0;
  ChannelEffects& record = channelEffects_[channel];
  // Set up again (a switch turned on twice): the old set goes first, so no band acts twice.
  for (AudioHandle& effect : record.effects) {
    if (effect != 0) AudioLibrary::removeFx(channel, effect);
    effect = 0;
  }
  for (int band = 0; band < EqualizerIndex::kBandCount; ++band) {
    const AudioHandle effect =
        AudioLibrary::setFx(channel, AudioFxType::ParametricEq, kFirstBandPriority + band);
    AudioLibrary::fxSetParameters(effect,
                                  ParametricEqParameters{kBandCenters[band], kBandwidthSemitones, 0.0f});
    record.effects[band] = effect;
  }
  record.effects[EqualizerIndex::kReverb] =
      AudioLibrary::setFx(channel, AudioFxType::Reverb, kReverbPriority);
  if (!known && record.effects[EqualizerIndex::kReverb] == 0) {
    // The channel is gone (freed while a scan pumped events, say): keep no record of it.
    channelEffects_.erase(channel);
    return;
  }
  for (int index = 0; index < static_cast<int>(values.size()); ++index)
    applyValue(channel, index, values[index], equalizer);
}

void TAudioHandler::SetEQParam(int index, int value) {
  const bool equalizer = equalizerOn();
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  const AudioHandle channel = GetActiveChannel();
  if (channel == 0 && index == EqualizerIndex::kMasterVolume) {
    if (AudioLibrary::setDevice(PlaybackDevice)) AudioLibrary::setVolume(std::clamp(value, 0, 100) * 0.01f);
    return;
  }
  applyValue(channel, index, value, equalizer);
}

void TAudioHandler::applyValue(AudioHandle channel, int index, int value, bool equalizer) {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  const auto found = channelEffects_.find(channel);
  ChannelEffects* record = found != channelEffects_.end() ? &found->second : nullptr;
  if (index >= EqualizerIndex::kFirstBand && index < EqualizerIndex::kBandCount) {
    if (!record || !equalizer) return;
    ParametricEqParameters band;
    if (AudioLibrary::fxGetParameters(record->effects[index], &band)) {
      band.gain = static_cast<float>(value);
      AudioLibrary::fxSetParameters(record->effects[index], band);
    }
  } else if (index == EqualizerIndex::kReverb) {
    if (!record || !equalizer) return;
    ReverbParameters reverb;
    if (AudioLibrary::fxGetParameters(record->effects[EqualizerIndex::kReverb], &reverb)) {
      reverb.reverbMix = reverbMixDb(value);
      AudioLibrary::fxSetParameters(record->effects[EqualizerIndex::kReverb], reverb);
    }
  } else if (index == EqualizerIndex::kStreamVolume) {
    // One volume for every playing channel, the song fading out as much as the new one. A scan
    // plays nowhere: its values leave the volume of what plays alone, and it measures at full
    // level.
    if (channel != 0 && isDecodeChannel(channel)) return;
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::GlobalStreamVolume, std::clamp(value, 0, 100) * 100);
  } else if (index == EqualizerIndex::kMasterVolume) {
    // The master volume is the playback device's output level. A scan plays nowhere and a preview
    // sets only its own device, and only when that is not the playback device.
    if (channel == 0 || isDecodeChannel(channel)) return;
    int device = PlaybackDevice;
    if (channel == PreviewStream) {
      if (PreviewDevice == PlaybackDevice) return;
      device = PreviewDevice;
    }
    if (AudioLibrary::setDevice(device)) AudioLibrary::setVolume(std::clamp(value, 0, 100) * 0.01f);
  }
}

void TAudioHandler::RemoveFX() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  const AudioHandle channel = GetActiveChannel();
  const auto found = channelEffects_.find(channel);
  if (found == channelEffects_.end()) return;
  for (AudioHandle& effect : found->second.effects) {
    if (effect != 0) AudioLibrary::removeFx(channel, effect);
    effect = 0;
  }
}

TAudioHandler::EffectSet TAudioHandler::EffectHandles() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  const auto found = channelEffects_.find(GetActiveChannel());
  return found != channelEffects_.end() ? found->second.effects : EffectSet{};
}

int TAudioHandler::ScanPeak(const TSongPtr& song, const TEqualizerValues& values) {
  Log::MethodScope scope(QStringLiteral("ScanPeak"));
  if (!song) return -1;
  std::lock_guard<std::recursive_mutex> scanLock(PeakScanMutex);
  if (song->GainFactor.load() != -1 || !normalizerOn()) return song->GainFactor.load();
  Log::message(QStringLiteral("ScanPeak song=") + song->GetFileName());
  const AudioHandle channel = AudioLibrary::createFileStream(song->GetFileName(), AudioFlags::kDecodeOnly);
  if (channel == 0) {
    Log::error(QStringLiteral("Unable to create channel"));
    return -1;
  }
  // The peak is that of what the listener will hear. With the equaliser off a song plays plain;
  // bands and reverb set up regardless would keep their defaults, and the reverb's default is its
  // full mix. The switch is read once, so turning it meanwhile cannot leave effects without values.
  if (equalizerOn()) setupEqualizer(values, channel, true);
  const bool onUiThread = QCoreApplication::instance() != nullptr &&
                          QThread::currentThread() == QCoreApplication::instance()->thread();
  std::vector<int16_t> block(kScanBlockBytes / 2);
  int peak = 0;
  while (!ApplicationClosing.load() && AudioLibrary::isActive(channel) != ChannelState::Stopped) {
    const int64_t bytes = AudioLibrary::readDecoded(channel, block.data(), kScanBlockBytes);
    const int64_t samples = bytes > 0 ? bytes / 2 : 0;
    // A scan started while setting up a song runs on the UI thread: keep the screen alive.
    if (onUiThread) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (int64_t i = 0; i < samples && !ApplicationClosing.load(); ++i) {
      // The magnitude of -32768 does not fit in 16 bits; it never raises the peak.
      if (block[i] != -32768) peak = std::max(peak, std::abs(static_cast<int>(block[i])));
    }
    if (bytes <= 0) break;
  }
  AudioLibrary::freeChannel(channel);
  {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex);
    channelEffects_.erase(channel);
  }
  // Stopped by the closing flag: a partial peak would pass for the song's own, so none is kept.
  if (ApplicationClosing.load()) return -1;
  song->GainFactor.store(static_cast<qint16>(peak));
  return peak;
}
