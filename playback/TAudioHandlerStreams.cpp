// The engine's channels besides a plain song: the preview, a karaoke song on a pitch-shifting
// tempo channel, an internet radio station and a streamed song whose sound is pushed in as it
// arrives.

#include <cstring>

#include "core/ProcessValues.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/log/Log.h"
#include "playback/TAudioHandler.h"

namespace {

// The preview frees itself at its end; like a song it is walked once for its exact length.
constexpr uint32_t kPreviewFlags = AudioFlags::kAutoFree | AudioFlags::kPrescan;
// The karaoke song's source is only decoded; the tempo channel over it plays and frees the source
// with itself. It frees itself at its end like a song's channel, so a finished karaoke song does
// not count as playing.
constexpr uint32_t kKaraokeSourceFlags = AudioFlags::kDecodeOnly | AudioFlags::kPrescan;
constexpr uint32_t kKaraokeTempoFlags = AudioFlags::kFreeSource | AudioFlags::kAutoFree;
// Server status kept, freed at its end, looping, decoded to one channel.
constexpr uint32_t kRadioFlags =
    AudioFlags::kStatus | AudioFlags::kAutoFree | AudioFlags::kLoop | AudioFlags::kMono;
// Streamed blocks are taken while less than this is buffered for playing.
constexpr int64_t kPushQueueLimitBytes = 50000;
// A streamed song that follows a sounding one rises from silence over this.
constexpr int kPushFadeInMs = 2000;

QString channelText(AudioHandle handle) { return QString::number(handle); }
QString errorCodeText() { return QStringLiteral(" - Error <%1>").arg(AudioErrors::last()); }

}  // namespace

// --- Preview ---------------------------------------------------------------------------------------

void TAudioHandler::PreviewSong(const QString& path, const TEqualizerValues& values) {
  Log::message(QStringLiteral("PreviewSong: ") + path);
  FreePreview();
  std::unique_lock<std::recursive_mutex> lock(EngineMutex);
  AudioLibrary::setDevice(PreviewDevice);
  PreviewStream = AudioLibrary::createFileStream(path, kPreviewFlags);
  if (PreviewStream == 0) {
    Log::error(QStringLiteral("PreviewSong: unable to create stream"));
    lock.unlock();
    showHint(QStringLiteral("Can't play the file"), QStringLiteral(" <") + path + QStringLiteral(">!"));
    return;
  }
  const AudioHandle channel = PreviewStream;
  Log::message(QStringLiteral("PreviewSong: stream created: ") + channelText(channel));
  adoptChannel(channel);
  lock.unlock();
  // The preview is never normalised: SetupFX leaves the preview channel out.
  SetupFX(values, channel);
  if (!AudioLibrary::play(channel)) {
    Log::error(QStringLiteral("PreviewSong: Unable to play stream from file <") + path + QStringLiteral(">!"));
    showHint(QStringLiteral("Unable to play stream from file"), QStringLiteral(" <") + path + QStringLiteral(">!"));
  }
  Log::message(QStringLiteral("PreviewSong: Stream now playing"));
}

void TAudioHandler::FreePreview() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  releaseChannel(PreviewStream);
}

// --- Karaoke -------------------------------------------------------------------------------------

int TAudioHandler::PlayKaraokeSong(const QString& fileName, const TEqualizerValues& values, int fadeMs) {
  Log::message(QStringLiteral("PlayKaraokeSong: ") + fileName);
  const QString quoted = QStringLiteral(" <") + fileName + QStringLiteral(">!");
  std::unique_lock<std::recursive_mutex> lock(EngineMutex);
  NormalizerDSP = 0;
  const bool somethingWasPlaying = IsSomethingPlaying();
  if (stream != 0) {
    // The caller normally fades the old song out first; one left here would play on unowned.
    Log::message(QStringLiteral("PlayKaraokeSong: stopping the previous stream ") + channelText(stream));
    releaseChannel(stream);
  }
  AudioLibrary::setDevice(PlaybackDevice);
  const AudioHandle source = AudioLibrary::createFileStream(fileName, kKaraokeSourceFlags);
  if (source == 0) {
    Log::error(QStringLiteral("PlayKaraokeSong: unable to create stream"));
    stream = 0;
    lock.unlock();
    showHint(QStringLiteral("Can't play the file"), quoted);
    return -1;
  }
  Log::message(QStringLiteral("PlayKaraokeSong: stream created: ") + channelText(source));
  const int64_t lengthBytes = AudioLibrary::length(source);
  Log::message(QStringLiteral("PlaySong: length detected 1 %1").arg(lengthBytes));
  const AudioHandle channel = AudioLibrary::createTempoStream(source, kKaraokeTempoFlags);
  if (channel == 0) {
    Log::error(QStringLiteral("PlayKaraokeSong: unable to create the tempo channel") + errorCodeText());
    AudioLibrary::freeChannel(source);
    stream = 0;
    NormalizerDSP = 0;
    lock.unlock();
    showHint(QStringLiteral("Can't play the file"), quoted);
    return -1;
  }
  stream = channel;
  adoptChannel(channel);
  showInVisualisation(channel);
  lock.unlock();
  if (lengthBytes < 0) {
    Log::error(QStringLiteral("PlayKaraokeSong: Bad length detected"));
    showHint(QStringLiteral("Can't play the file"), QStringLiteral(" <") + fileName + QStringLiteral(">, len=0!"));
  }

  SetupFX(values, channel);
  if (somethingWasPlaying) FadeIn(fadeMs);

  lock.lock();
  if (!AudioLibrary::play(channel)) {
    Log::error(QStringLiteral("PlayKaraokeSong: Unable to play stream from file <") + fileName +
               QStringLiteral(">!"));
    lock.unlock();
    showHint(QStringLiteral("Unable to play stream from file"), quoted);
    lock.lock();
  }
  Log::message(QStringLiteral("PlayKaraokeSong: Stream now playing"));
  AudioLibrary::setSync(
      channel, AudioSyncType::SlideEnd, 0,
      [this](AudioHandle, AudioHandle slid, uint32_t attribute) { onSlideEnd(slid, attribute); });
  Log::message(QStringLiteral("PlayKaraokeSong: SetSync done"));
  LengthBytes = lengthBytes;
  LengthSeconds = lengthBytes < 0 ? 0 : static_cast<int>(AudioLibrary::bytesToSeconds(channel, lengthBytes));
  Log::message(QStringLiteral("PlayKaraokeSong: Song length in sec %1").arg(LengthSeconds));
  const int seconds = LengthSeconds;
  lock.unlock();
  return seconds;
}

void TAudioHandler::SetPitch(float semitones) {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  // Refused by the library unless the song plays on a tempo channel.
  if (stream != 0) AudioLibrary::setAttribute(stream, AudioAttribute::TempoPitch, semitones);
}

float TAudioHandler::GetPitch() const {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  float semitones = 0.0f;
  if (stream == 0 || !AudioLibrary::getAttribute(stream, AudioAttribute::TempoPitch, &semitones)) return 0.0f;
  return semitones;
}

// --- Radio ---------------------------------------------------------------------------------------

void TAudioHandler::PlayRadio(const QString& url, const TEqualizerValues& values, RadioMetadataListener& listener,
                              const std::atomic<bool>* cancel) {
  Log::message(QStringLiteral("PlayRadio: ") + url);
  {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex);
    AudioLibrary::setDevice(PlaybackDevice);
  }
  // Connecting may take the network time-out: the engine stays free for the UI thread meanwhile.
  // Each opener reads its own kind of station; the closing flag ends the attempts between them.
  AudioHandle channel = AudioLibrary::createUrlStream(url, kRadioFlags, cancel);
  // The player closing, or the caller giving this connection up, ends the attempts.
  const auto closingWith = [&channel, cancel] {
    if (!ApplicationClosing.load() && !(cancel && cancel->load())) return false;
    if (channel != 0) AudioLibrary::freeChannel(channel);
    return true;
  };
  if (closingWith()) return;
  if (channel == 0) {
    Log::error(QStringLiteral("Error starting radio: URL") + errorCodeText());
    channel = AudioLibrary::createWmaStream(url, kRadioFlags, cancel);
    if (closingWith()) return;
  }
  if (channel == 0) {
    Log::error(QStringLiteral("Error starting radio: WMA") + errorCodeText());
    channel = AudioLibrary::createFileStream(url, kRadioFlags, cancel);
    if (closingWith()) return;
  }
  if (channel == 0) {
    Log::error(QStringLiteral("Error starting radio: File") + errorCodeText());
    return;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex);
    // Given up while it opened: whoever gave it up stops the station after that, so it is never
    // stored (looked at under the lock that StopRadio takes).
    if (cancel && cancel->load()) {
      Log::message(QStringLiteral("PlayRadio: the connection was given up; stream freed"));
      AudioLibrary::freeChannel(channel);
      return;
    }
    // One station at a time: one that is still playing goes first.
    if (RadioStream != 0) {
      Log::message(QStringLiteral("PlayRadio: stopping the previous station ") + channelText(RadioStream));
      releaseChannel(RadioStream);
    }
    RadioStream = channel;
    adoptChannel(channel);
    showInVisualisation(channel);
  }
  Log::message(QStringLiteral("PlayRadio: stream created: ") + channelText(channel));
  SetupFX(values, channel);
  AudioLibrary::play(channel);
  const AudioSyncProc metadata = [&listener](AudioHandle, AudioHandle, uint32_t) {
    listener.RadioMetadataChanged();
  };
  for (const AudioSyncType type : {AudioSyncType::MetaMixTime, AudioSyncType::WmaMeta}) {
    if (AudioLibrary::setSync(channel, type, 0, metadata) == 0)
      Log::error(QStringLiteral("Error adding syncProc: File") + errorCodeText());
  }
}

void TAudioHandler::StopRadio() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  releaseChannel(RadioStream);
}

bool TAudioHandler::IsRadioPlaying() {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  forgetDeadChannels();
  return RadioStream != 0;
}

QByteArray TAudioHandler::radioTag(AudioTagType type, bool list) {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  if (RadioStream == 0) return {};
  const char* text = AudioLibrary::tags(RadioStream, type);
  if (!text) return {};
  if (!list) return QByteArray(text);
  // NUL-ended entries up to the empty one, which is copied too.
  const char* end = text;
  while (*end) end += std::strlen(end) + 1;
  return QByteArray(text, end - text + 1);
}

QByteArray TAudioHandler::GetRadioMetaTag() { return radioTag(AudioTagType::Meta, false); }

QByteArray TAudioHandler::GetRadioOggTags() { return radioTag(AudioTagType::Ogg, true); }

QByteArray TAudioHandler::GetRadioIcyTags() {
  const QByteArray icy = radioTag(AudioTagType::Icy, true);
  return icy.isEmpty() ? radioTag(AudioTagType::Http, true) : icy;
}

// --- Streamed songs -------------------------------------------------------------------------------

int TAudioHandler::SpotifyData(int channels, int sampleRate, int frames, const void* data) {
  if (ApplicationClosing.load()) return 0;
  if (frames <= 0 || channels <= 0 || !data) return 0;
  std::unique_lock<std::recursive_mutex> lock(EngineMutex);
  if (PushStream == 0) {
    const bool somethingWasPlaying = IsSomethingPlaying();
    AudioLibrary::setDevice(PlaybackDevice);
    const AudioHandle channel = AudioLibrary::createPushStream(sampleRate, channels, 0);
    if (channel == 0) {
      Log::error(QStringLiteral("SpotifyData: unable to create the stream") + errorCodeText());
      const bool firstFailure = !std::exchange(pushFailureShown_, true);
      lock.unlock();
      if (firstFailure) showHint(QStringLiteral("Can't stream spotify song"), QString());
      return 0;
    }
    PushStream = channel;
    adoptChannel(channel);
    showInVisualisation(channel);
    if (somethingWasPlaying) {
      AudioLibrary::setAttribute(channel, AudioAttribute::Volume, 0.0f);
      AudioLibrary::slideAttribute(channel, AudioAttribute::Volume, 1.0f, kPushFadeInMs);
    }
    Log::message(QStringLiteral("SpotifyData: Stream now playing"));
  }
  int streamRate = 0;
  int streamChannels = 0;
  AudioLibrary::channelFormat(PushStream, &streamRate, &streamChannels);
  if (streamRate != sampleRate || streamChannels != channels) {
    // Played at the stream's format it would sound wrong (and a short block would be read past
    // its end): the block is dropped, and taken so it is not sent again.
    Log::error(QStringLiteral("SpotifyData: a block of %1 channels at %2 Hz does not fit the stream's %3 at %4 Hz; "
                              "dropped")
                   .arg(channels)
                   .arg(sampleRate)
                   .arg(streamChannels)
                   .arg(streamRate));
    return frames;
  }
  const int64_t buffered = AudioLibrary::bytesAvailable(PushStream);
  if (buffered >= kPushQueueLimitBytes && !FirstPushData) return 0;
  const int64_t blockBytes = static_cast<int64_t>(frames) * channels * 2;
  const int64_t queued = AudioLibrary::putData(PushStream, data, blockBytes);
  if (queued < 0) return 0;
  // The whole block was taken, whatever part of it waits beyond the playback buffer.
  if (FirstPushData && queued > 0) {
    // The playback buffer is full: the song starts sounding now.
    FirstPushData = false;
    if (!AudioLibrary::play(PushStream)) {
      Log::error(QStringLiteral("SpotifyData: Unable to play spotify stream"));
      lock.unlock();
      showHint(QStringLiteral("Can't stream spotify song"), QString());
    }
  }
  return frames;
}

bool TAudioHandler::IsFirstPushData() const {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  return FirstPushData;
}
