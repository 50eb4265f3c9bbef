#include "playback/TAudioHandler.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/TPropertyStorage.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/log/Log.h"
#include "platform/visual/VisualLibrary.h"
#include "playback/AudioErrorTexts.h"

namespace {

constexpr uint32_t kExpectedVersion = 0x0204;
constexpr int kRequiredDirectSoundVersion = 8;
// Played songs free themselves at their end and are walked once first for an exact length and
// exact seeking.
constexpr uint32_t kSongFlags = AudioFlags::kAutoFree | AudioFlags::kPrescan;

// The decoder add-ons a Windows build loaded by name; every decoder is built in here, so loading
// them only leaves a line in the log.
const char* const kDecoderPlugins[] = {"basswma.dll",  "bassflac.dll", "bass_ac3.dll", "bass_alac.dll",
                                       "bass_ape.dll", "bass_mpc.dll", "bass_ofr.dll", "bass_spx.dll",
                                       "bass_tta.dll", "bass_aac.dll", "basswv.dll"};

QString handleText(AudioHandle handle) { return QString::number(handle); }

}  // namespace

TAudioHandler::TAudioHandler() : TAudioHandler(AudioLibrary::version()) {}

TAudioHandler::TAudioHandler(uint32_t layerVersion) {
  if ((layerVersion >> 16) != kExpectedVersion) {
    const QString text = QStringLiteral("BASS version 2.4 was not loaded. Incorrect BASS.DLL");
    Log::error(QStringLiteral("AudioHandler: Error in constructor: ") + text);
    throw std::runtime_error(text.toStdString());
  }
  // No device is open yet, so there is no output level to remember; a device opens at full level.
  const float outputVolume = AudioLibrary::volume();
  SavedOutputVolume = outputVolume >= 0.0f ? outputVolume : 1.0f;
  for (const char* plugin : kDecoderPlugins) AudioLibrary::loadPlugin(QString::fromLatin1(plugin));
  // The tag library's string modes and mutex belong to the tags module (Unicode throughout).
  const float factor = TPropertyStorage::Instance()
                           ? TPropertyStorage::ReadFloat(QStringLiteral("AudioHandler"),
                                                         QStringLiteral("NormalizerFactor"), 0.85f)
                           : 0.85f;
  NormalizerTarget = factor * 32768.0f;
  // The player plays without visualisations when they cannot be had.
  visuals_ = std::make_unique<VisualLibrary>();
  if (!visuals_->initialise())
    Log::error(QStringLiteral("AudioHandler: the visualisation library did not initialise"));
  Log::message(QStringLiteral("AudioHandler: Created"));
}

TAudioHandler::~TAudioHandler() {
  Log::message(QStringLiteral("Destroying audioHandler"));
  {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex);
    // The visualisation reads the channels: it goes before them.
    releaseVisualisation();
    visuals_->free();
    if (PlaybackDevice > 0) {
      AudioLibrary::setDevice(PlaybackDevice);
      AudioLibrary::stop();
    }
    releaseChannel(stream);
    releaseChannel(RadioStream);
    releaseChannel(PushStream);
    NormalizerDSP = 0;
    if (PlaybackDevice > 0) {
      AudioLibrary::setDevice(PlaybackDevice);
      AudioLibrary::setVolume(SavedOutputVolume);
      AudioLibrary::freeDevice();
      if (PreviewDevice > 0 && PreviewDevice != PlaybackDevice && AudioLibrary::setDevice(PreviewDevice)) {
        AudioLibrary::freeDevice();
      }
    }
  }
  // The free notifications of the channels just freed call back into this object: let them
  // finish before it goes.
  AudioLibrary::waitForSyncs();
  // The engine that opened the devices owns the layer: freeing it joins the decoder and sync
  // threads, so none outlives the engine. An engine that never opened a device leaves the layer
  // to the one that did.
  if (PlaybackDevice > 0) AudioLibrary::shutdown();
  Log::message(QStringLiteral("audioHandler destroyed"));
}

void TAudioHandler::SetHost(AudioEngineHost& host) {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  host_ = &host;
}

// --- Collaborators -------------------------------------------------------------------------------

bool TAudioHandler::equalizerOn() const { return host_->IsEqualizerOn(); }
bool TAudioHandler::normalizerOn() const { return host_->IsNormalizerOn(); }
TSongPtr TAudioHandler::currentSong() const { return host_->CurrentSong(); }
QString TAudioHandler::translate(const QString& text) const {
  return host_->Translate(text);
}

void TAudioHandler::showHint(const QString& fixedText, const QString& detail) {
  const QString text = translate(fixedText) + detail;
  Log::message(QStringLiteral("AudioHandler: hint \"%1\"").arg(text));
  host_->ShowHint(translate(QStringLiteral("Error")), text);
}

// --- Devices -------------------------------------------------------------------------------------

void TAudioHandler::InitDevices(int playbackDevice, int previewDevice) {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  int p = playbackDevice;
  int q = previewDevice;
  Log::message(QStringLiteral("AudioHandler: InitDevices playback=%1, preview=%2").arg(p).arg(q));
  if (!AudioLibrary::init(p)) {
    const QString firstFailure = AudioDeviceErrorText(AudioErrors::last());
    p = 1;
    if (!AudioLibrary::init(p)) throw std::runtime_error(firstFailure.toStdString());
  }
  if (AudioLibrary::directSoundVersion() < kRequiredDirectSoundVersion) {
    AudioLibrary::setDevice(p);
    AudioLibrary::freeDevice();
    throw std::runtime_error("DirectX 8 or later is not installed!");
  }
  Log::message(QStringLiteral("AudioHandler: Configuring"));
  const std::pair<AudioLibrary::ConfigOption, int> options[] = {
      {AudioLibrary::ConfigOption::NetTimeoutMs, 10000}, {AudioLibrary::ConfigOption::NetPlaylist, 2},
      {AudioLibrary::ConfigOption::NetBufferMs, 10000},  {AudioLibrary::ConfigOption::PlaybackBufferMs, 5000},
      {AudioLibrary::ConfigOption::UpdatePeriodMs, 50},  {AudioLibrary::ConfigOption::UpdateThreads, 4},
  };
  for (const auto& [option, value] : options) {
    if (!AudioLibrary::setConfig(option, value)) {
      Log::error(QStringLiteral("Unable to set config value. Error=") + AudioErrorText(AudioErrors::last()));
    }
  }
  Log::message(QStringLiteral("AudioHandler: Configuring DONE"));
  AudioLibrary::setDevice(p);
  if (!AudioLibrary::start()) throw std::runtime_error("Unable to start output device!");
  if (q != p && !AudioLibrary::init(q)) {
    const QString failure = AudioDeviceErrorText(AudioErrors::last());
    q = 1;
    // When playback already runs on device 1 the preview shares it.
    if (p != 1 && !AudioLibrary::init(1)) throw std::runtime_error(failure.toStdString());
  }
  PlaybackDevice = p;
  PreviewDevice = q;
}

int TAudioHandler::SetPlaybackDevice(int device) {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  Log::message(QStringLiteral("AudioHandler: SetPlaybackDevice - Current playback=%1, new=%2")
                   .arg(PlaybackDevice)
                   .arg(device));
  if (device == PlaybackDevice) return device;
  if (!AudioLibrary::init(device)) {
    Log::error(QStringLiteral("Unable to change device. Error=") + AudioDeviceErrorText(AudioErrors::last()));
    return PlaybackDevice;
  }
  if (const AudioHandle active = GetActiveChannel();
      active != 0 && !AudioLibrary::moveToDevice(active, device)) {
    Log::error(QStringLiteral("AudioHandler: SetPlaybackDevice - Error setting channel device: %1")
                   .arg(AudioErrors::last()));
    // The device was opened only for the move.
    AudioLibrary::setDevice(device);
    AudioLibrary::freeDevice();
    return PlaybackDevice;
  }
  // The master volume is the output level of the playback device: the new device takes it over,
  // so a venue's level does not jump to full when the output moves.
  float masterVolume = -1.0f;
  if (AudioLibrary::setDevice(PlaybackDevice)) {
    masterVolume = AudioLibrary::volume();
    if (PlaybackDevice != PreviewDevice) AudioLibrary::freeDevice();
  }
  PlaybackDevice = device;
  if (masterVolume >= 0.0f && AudioLibrary::setDevice(PlaybackDevice)) AudioLibrary::setVolume(masterVolume);
  if (Paused) {
    // The pause belongs to the output, so it follows playback to the new device.
    AudioLibrary::setDevice(PlaybackDevice);
    AudioLibrary::pause();
  }
  return device;
}

int TAudioHandler::SetPreviewDevice(int device) {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  Log::message(QStringLiteral("AudioHandler: SetPreviewDevice - Current preview=%1, new=%2")
                   .arg(PreviewDevice)
                   .arg(device));
  if (device == PreviewDevice) return device;
  // The device may already be open for playback; any other failure keeps the old preview device.
  if (!AudioLibrary::init(device) && AudioErrors::last() != static_cast<int>(AudioError::Already)) {
    Log::error(QStringLiteral("AudioHandler: SetPreviewDevice - ") +
               AudioDeviceErrorText(AudioErrors::last()));
    return PreviewDevice;
  }
  if (PreviewStream != 0 && !AudioLibrary::moveToDevice(PreviewStream, device)) {
    Log::error(QStringLiteral("AudioHandler: SetPreviewDevice - Error setting channel device: %1")
                   .arg(AudioErrors::last()));
    return PreviewDevice;
  }
  if (PreviewDevice != PlaybackDevice && AudioLibrary::setDevice(PreviewDevice)) AudioLibrary::freeDevice();
  PreviewDevice = device;
  return device;
}

int TAudioHandler::GetPlaybackDevice() const {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  return PlaybackDevice;
}

int TAudioHandler::GetPreviewDevice() const {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  return PreviewDevice;
}

QStringList TAudioHandler::GetDevices() const {
  Log::MethodScope scope(QStringLiteral("GetDevices"));
  QStringList names;
  AudioDeviceInfo info;
  for (int device = 1; AudioLibrary::deviceInfo(device, &info); ++device) {
    if (info.flags & AudioDeviceInfo::kEnabled) names << info.name;
  }
  return names;
}

int TAudioHandler::FindDevice(const QString& name) const {
  AudioDeviceInfo info;
  for (int device = 1; AudioLibrary::deviceInfo(device, &info); ++device) {
    if ((info.flags & AudioDeviceInfo::kEnabled) && info.name == name) return device;
  }
  return 0;
}

QString TAudioHandler::GetErrorText() const { return AudioErrorText(AudioErrors::last()); }

// --- Channel bookkeeping ---------------------------------------------------------------------------

void TAudioHandler::adoptChannel(AudioHandle channel) {
  AudioLibrary::setSync(channel, AudioSyncType::Free, 0, [this](AudioHandle, AudioHandle freed, uint32_t) {
    channelGone(freed);
    // Outside the engine's lock, like every call out to the player.
    if (takeRadioEnded()) host_->RadioStreamEnded();
  });
  channelEffects_[channel];
}

bool TAudioHandler::takeRadioEnded() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  return std::exchange(radioEnded_, false);
}

void TAudioHandler::channelGone(AudioHandle channel) {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  if (channel == 0) return;
  if (channel == stream) {
    stream = 0;
    NormalizerDSP = 0;
  }
  if (channel == RadioStream) {
    // Still ours, so the library freed it: the station ended by itself.
    RadioStream = 0;
    radioEnded_ = true;
  }
  if (channel == PushStream) PushStream = 0;
  if (channel == PreviewStream) PreviewStream = 0;
  const auto fading = std::find(fadingStreams_.begin(), fadingStreams_.end(), channel);
  if (fading != fadingStreams_.end()) {
    fadingStreams_.erase(fading);
    fadeOutStream = fadingStreams_.empty() ? 0 : fadingStreams_.back();
    if (fadingStreams_.empty()) FadeDone = true;
  }
  channelEffects_.erase(channel);
}

void TAudioHandler::forgetDeadChannels() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  std::vector<AudioHandle> known = fadingStreams_;
  known.insert(known.end(), {stream, RadioStream, PushStream, PreviewStream});
  for (AudioHandle channel : known) {
    if (channel == 0) continue;
    if (AudioLibrary::isActive(channel) == ChannelState::Stopped &&
        AudioErrors::last() == static_cast<int>(AudioError::Handle)) {
      channelGone(channel);
    }
  }
}

void TAudioHandler::releaseChannel(AudioHandle& channel) {
  if (channel == 0) return;
  const AudioHandle freeing = channel;
  channel = 0;
  AudioLibrary::freeChannel(freeing);
  channelGone(freeing);
}

AudioHandle TAudioHandler::GetActiveChannel() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  forgetDeadChannels();
  for (AudioHandle channel : {RadioStream, PushStream, stream, fadeOutStream}) {
    if (channel != 0) return channel;
  }
  return 0;
}

bool TAudioHandler::IsSomethingPlaying() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  forgetDeadChannels();
  return RadioStream != 0 || stream != 0 || PushStream != 0 || !FadeDone;
}

AudioHandle TAudioHandler::GetMainStream() const {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  return stream;
}

AudioHandle TAudioHandler::GetFadeOutStream() const {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  return fadeOutStream;
}

AudioHandle TAudioHandler::GetPreviewStream() const {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  return PreviewStream;
}

AudioHandle TAudioHandler::GetRadioStream() const {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  return RadioStream;
}

AudioHandle TAudioHandler::GetPushStream() const {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  return PushStream;
}

AudioHandle TAudioHandler::GetNormalizerDSP() const {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  return NormalizerDSP;
}

// --- Main channel ------------------------------------------------------------------------------------

int TAudioHandler::PlaySong(const QString& fileName, const TEqualizerValues& values, int fadeMs) {
  Log::message(QStringLiteral("PlaySong: ") + fileName);
  std::unique_lock<std::recursive_mutex> lock(EngineMutex);
  NormalizerDSP = 0;
  const bool somethingWasPlaying = IsSomethingPlaying();
  if (stream != 0) {
    // The caller normally fades the old song out first; one left here would play on unowned.
    Log::message(QStringLiteral("PlaySong: stopping the previous stream ") + handleText(stream));
    releaseChannel(stream);
  }
  AudioLibrary::setDevice(PlaybackDevice);
  stream = AudioLibrary::createFileStream(fileName, kSongFlags);
  if (stream == 0) {
    Log::error(QStringLiteral("PlaySong: unable to create stream"));
    lock.unlock();
    showHint(QStringLiteral("Can't play the file"), QStringLiteral(" <") + fileName + QStringLiteral(">!"));
    return -1;
  }
  const AudioHandle channel = stream;
  Log::message(QStringLiteral("PlaySong: stream created: ") + handleText(channel));
  showInVisualisation(channel);
  const int64_t lengthBytes = AudioLibrary::length(channel);
  Log::message(QStringLiteral("PlaySong: length detected: %1").arg(lengthBytes));
  adoptChannel(channel);
  lock.unlock();
  if (lengthBytes < 0) {
    Log::error(QStringLiteral("PlaySong: Bad length detected"));
    showHint(QStringLiteral("Can't play the file"),
             QStringLiteral(" <") + fileName + QStringLiteral(">, len=0!"));
  }

  SetupFX(values, channel);
  if (somethingWasPlaying) FadeIn(fadeMs);

  lock.lock();
  if (!AudioLibrary::play(channel)) {
    Log::error(QStringLiteral("PlaySong: Unable to play stream from file <") + fileName +
               QStringLiteral(">!"));
    lock.unlock();
    showHint(QStringLiteral("Unable to play stream from file"),
             QStringLiteral(" <") + fileName + QStringLiteral(">!"));
    lock.lock();
  }
  Log::message(QStringLiteral("PlaySong: Stream now playing"));
  AudioLibrary::setSync(
      channel, AudioSyncType::SlideEnd, 0,
      [this](AudioHandle, AudioHandle slid, uint32_t attribute) { onSlideEnd(slid, attribute); });
  Log::message(QStringLiteral("PlaySong: SetSync done"));
  LengthBytes = lengthBytes;
  LengthSeconds = lengthBytes < 0 ? 0 : static_cast<int>(AudioLibrary::bytesToSeconds(channel, lengthBytes));
  Log::message(QStringLiteral("PlaySong: Song length in sec %1").arg(LengthSeconds));
  const int seconds = LengthSeconds;
  lock.unlock();
  return seconds;
}

void TAudioHandler::FadeOutSong(int ms) {
  Log::message(QStringLiteral("FadeOutSong: %1").arg(ms));
  if (const TSongPtr song = currentSong(); song && song->IsSpotify()) {
    // Streamed songs end at once.
    StopAll();
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  forgetDeadChannels();
  if (stream == 0) {
    Log::message(QStringLiteral("FadeOutSong: No stream to fade"));
    return;
  }
  FadeDone = false;
  fadeOutStream = stream;
  fadingStreams_.push_back(stream);
  if (ms != 0) {
    AudioLibrary::slideAttribute(fadeOutStream, AudioAttribute::Volume, 0.0f, ms);
    stream = 0;
    NormalizerDSP = 0;
  } else {
    DoneFadingSong(stream);
  }
}

void TAudioHandler::FadeIn(int ms) {
  if (ms == 0) return;
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  AudioLibrary::setAttribute(stream, AudioAttribute::Volume, 0.0f);
  AudioLibrary::slideAttribute(stream, AudioAttribute::Volume, 1.0f, ms);
}

void TAudioHandler::onSlideEnd(AudioHandle channel, uint32_t attribute) {
  if (attribute != static_cast<uint32_t>(AudioAttribute::Volume)) return;
  Log::message(QStringLiteral("Done fading stream"));
  // A fade-in that ended just as a fade-out replaced it reports the end of the wrong slide.
  if (AudioLibrary::isSliding(channel, AudioAttribute::Volume)) return;
  DoneFadingSong(channel);
}

void TAudioHandler::DoneFadingSong(AudioHandle channel) {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  Log::message(QStringLiteral("DoneFadingSong: theStream=%1, stream=%2, fadeOutStream=%3")
                   .arg(channel)
                   .arg(stream)
                   .arg(fadeOutStream));
  // The end of a fade-in (a channel that is not fading out) changes nothing.
  if (std::find(fadingStreams_.begin(), fadingStreams_.end(), channel) == fadingStreams_.end()) return;
  if (channel == stream) {
    stream = 0;
    NormalizerDSP = 0;
  }
  AudioLibrary::freeChannel(channel);
  channelGone(channel);
  Log::message(QStringLiteral("Done fading song out"));
}

void TAudioHandler::StopAll() {
  bool streamed = false;
  {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex);
    releaseChannel(stream);
    releaseChannel(RadioStream);
    streamed = PushStream != 0;
    if (streamed) {
      releaseChannel(PushStream);
      // A song fading out under a streamed one no longer counts as playing; it still goes at its
      // own slide end.
      fadeOutStream = 0;
      FadeDone = true;
    }
    stream = RadioStream = PushStream = 0;
    NormalizerDSP = 0;
    FirstPushData = true;
    pushFailureShown_ = false;
  }
  // Outside the lock: the streaming thread may be waiting for the engine itself.
  if (streamed) host_->StopStreamedPlayback();
}

bool TAudioHandler::PauseAudio() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  if (RadioStream != 0) {
    // The station stays connected, only silent.
    AudioLibrary::getAttribute(RadioStream, AudioAttribute::Volume, &SavedRadioVolume);
    AudioLibrary::setAttribute(RadioStream, AudioAttribute::Volume, 0.0f);
    return true;
  }
  if (PushStream != 0) return true;  // the streaming thread pauses its own song
  Paused = true;
  AudioLibrary::setDevice(PlaybackDevice);
  return AudioLibrary::pause();
}

bool TAudioHandler::ResumeAudio() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  if (RadioStream != 0) {
    AudioLibrary::setAttribute(RadioStream, AudioAttribute::Volume, SavedRadioVolume);
    return true;
  }
  if (PushStream != 0) return true;
  Paused = false;
  AudioLibrary::setDevice(PlaybackDevice);
  return AudioLibrary::start();
}

bool TAudioHandler::IsPaused() const {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  return Paused;
}

int TAudioHandler::GetSongLength(const QString& fileName) {
  // A decode-only channel: measuring touches no device.
  constexpr uint32_t kMeasureFlags = AudioFlags::kDecodeOnly | AudioFlags::kPrescan;
  // One decoder opens songs, tracker modules and Windows Media files alike, so one attempt
  // answers for all three; asking again would only double the time a bad file costs.
  const AudioHandle channel = AudioLibrary::createFileStream(fileName, kMeasureFlags);
  const int64_t bytes = channel != 0 ? AudioLibrary::length(channel) : -1;
  if (bytes < 0) {
    // The first failure is the one the error box reports; freeing sets a code of its own.
    const int error = AudioErrors::last();
    if (channel != 0) AudioLibrary::freeChannel(channel);
    AudioErrors::set(static_cast<AudioError>(error));
    throw std::runtime_error(("Unable to get length of song <" + fileName + ">!").toStdString());
  }
  const int seconds = std::max(0, static_cast<int>(AudioLibrary::bytesToSeconds(channel, bytes)));
  AudioLibrary::freeChannel(channel);
  return seconds;
}

int TAudioHandler::GetTimeLeft() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  const AudioHandle channel = GetActiveChannel();
  const int64_t position = AudioLibrary::position(channel);
  if (channel == 0 || position < 0) return 0;
  return static_cast<int>(LengthSeconds - AudioLibrary::bytesToSeconds(channel, position));
}

double TAudioHandler::GetPositionSeconds() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  return AudioLibrary::bytesToSeconds(stream, AudioLibrary::position(stream));
}

int64_t TAudioHandler::GetPositionBytes() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  return AudioLibrary::position(stream);
}

int64_t TAudioHandler::GetLengthBytes() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  return AudioLibrary::length(stream);
}

void TAudioHandler::SetPositionBytes(int64_t bytes) {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  AudioLibrary::setPosition(stream, bytes);
}
