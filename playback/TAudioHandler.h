#pragma once
// The audio engine: devices, the main channel of the song now playing with its cross-fades (a
// karaoke song's on a pitch-shifting tempo channel), the preview, radio and streamed-song
// channels, positions and lengths, and the sound processing of every channel (equaliser, reverb,
// volumes, normaliser), and the visualisation drawn from the active channel. One instance, made by
// the object factory when the settings dialog is first created.
//
// Threads: the UI thread calls most of it; slide-end, free and metadata notifications of the audio
// library arrive on its sync thread, the peak scanner thread calls ScanPeak and SetupEQ, the radio
// thread PlayRadio and the streaming library's thread SpotifyData. EngineMutex
// guards the channel fields against all of them. The notifications take EngineMutex, so nothing
// done under it may wait for the sync thread (waitForSyncs, shutdown) or call out to the rest of
// the player (host callbacks may wait for other threads in turn).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/TSong.h"
#include "platform/audio/AudioTypes.h"
#include "platform/visual/VisualHandle.h"
#include "playback/DefaultAudioEngineHost.h"
#include "playback/RadioMetadataListener.h"
#include "playback/StreamedAudioSink.h"
#include "playback/TEqualizerValues.h"

class QImage;
class VisualLibrary;

class TAudioHandler : public QObject, public StreamedAudioSink {
  Q_OBJECT
 public:
  // Ten bands and the reverb, the set each channel's equaliser consists of.
  static constexpr int kEffectCount = 11;
  using EffectSet = std::array<AudioHandle, kEffectCount>;
  // Errors met while playing stay on the queue's hint bubble this long.
  static constexpr int kHintMs = 10000;

  // Throws std::exception when the engine cannot be built (the audio layer is not the expected
  // version); the factory then ends the program.
  TAudioHandler();
  // The same with the layer's version given rather than asked, so the refusal can be shown.
  explicit TAudioHandler(uint32_t layerVersion);
  // Stops everything, restores the output volume found at construction and frees the devices.
  ~TAudioHandler() override;

  // The player this engine plays for; not owned. The host is set back to the default before it goes.
  void SetHost(AudioEngineHost& host);

  // --- Devices (numbers from 1) ---------------------------------------------------------------
  // Opens the playback and preview devices, falling back to device 1; throws std::runtime_error
  // with the device text of the first failure when no device opens.
  void InitDevices(int playbackDevice, int previewDevice);
  // Move playback or preview to another device; return the device in force afterwards.
  int SetPlaybackDevice(int device);
  int SetPreviewDevice(int device);
  int GetPlaybackDevice() const;
  int GetPreviewDevice() const;
  // Names of the enabled output devices, device 1 first.
  QStringList GetDevices() const;
  // The number of the enabled device with this name, or 0. Settings keep the chosen devices by
  // name as well as by position, so a device that disappears does not shift output to another.
  int FindDevice(const QString& name) const;
  // The text of the audio layer's last error on this thread.
  QString GetErrorText() const;

  // --- Main channel ------------------------------------------------------------------------------
  // Plays a file on the main channel, fading it in over fadeMs when something was playing.
  // Returns its length in whole seconds, or -1 when the file cannot be opened.
  int PlaySong(const QString& fileName, const TEqualizerValues& values, int fadeMs);
  void FadeOutSong(int ms);
  void FadeIn(int ms);
  // Frees a channel whose fade-out has ended (called from the slide-end notification).
  void DoneFadingSong(AudioHandle channel);
  void StopAll() override;
  bool PauseAudio();
  bool ResumeAudio();
  bool IsPaused() const;
  bool IsSomethingPlaying();
  // Radio, streamed, main or fading channel, the first that exists; 0 when none.
  AudioHandle GetActiveChannel();
  // Length of a file in whole seconds without playing it; throws std::runtime_error when no
  // decoder opens it.
  int GetSongLength(const QString& fileName);
  int GetTimeLeft();
  double GetPositionSeconds();
  // Bytes are 16-bit interleaved at the song's own format; -1 when unknown or no song plays.
  int64_t GetPositionBytes();
  int64_t GetLengthBytes();
  void SetPositionBytes(int64_t bytes);

  // --- Karaoke, radio and streamed songs (TAudioHandlerStreams.cpp) ----------------------------
  // Plays a karaoke song on a tempo channel, so its pitch can be shifted; otherwise as PlaySong.
  int PlayKaraokeSong(const QString& fileName, const TEqualizerValues& values, int fadeMs);
  // Shifts the karaoke song's pitch in semitones; a channel that is no tempo channel refuses it.
  void SetPitch(float semitones);
  // The karaoke song's pitch shift; 0 for any other song or none.
  float GetPitch() const;
  // Connects to a station (URL, Windows Media, then a local file or playlist) and plays it; the
  // listener hears of every new title. Blocks the calling thread (the radio thread) while it
  // connects, without holding the engine. While cancel reads true the connection is given up and
  // nothing is kept: a caller that sets it and then calls StopRadio leaves no station playing.
  void PlayRadio(const QString& url, const TEqualizerValues& values, RadioMetadataListener& listener,
                 const std::atomic<bool>* cancel = nullptr);
  void StopRadio();
  bool IsRadioPlaying();
  // Copies of the station's tags, empty when none: "StreamTitle='...';", the Ogg comments and the
  // ICY (else HTTP) headers, the last two as NUL-ended entries ended by an empty one.
  QByteArray GetRadioMetaTag();
  QByteArray GetRadioOggTags();
  QByteArray GetRadioIcyTags();
  // One block of a streamed song's 16-bit interleaved sound, on the streaming library's thread.
  // Returns the frames taken; 0 asks for the block again later.
  int SpotifyData(int channels, int sampleRate, int frames, const void* data) override;
  // Whether the next streamed block starts a push channel that has not played yet.
  bool IsFirstPushData() const;

  // --- Visualisation (TAudioHandlerVisuals.cpp) -------------------------------------------------
  // The running visualisation shows the active channel: the main channel when there is one, else
  // the radio station, else the streamed song. Every new main, karaoke, radio and streamed
  // channel is handed to it as it starts. DrawSpectrum may run on any thread; it draws without
  // holding the engine.

  // Stops and frees the running visualisation, then, unless path is empty, starts the one path
  // names at width x height: a built-in identifier ("builtin:bars") or a plug-in library inside
  // the program folder. A failure leaves none running (the log says why).
  void SetVisualisationPlugin(const QString& path, int width, int height);
  // Fits the running visualisation to its panel's new size.
  void ResizeSpectrum(int width, int height);
  // Draws one frame of the running visualisation into frame, which becomes a Format_ARGB32 image
  // of the size the visualisation was started or last resized at: the panel's size, so it is
  // shown as it is (TSpectrumPanel::ShowFrame). Drawn over black, opaque from the built-ins.
  // False when none runs or nothing was drawn.
  bool DrawSpectrum(QImage& frame);
  // 2048 magnitudes of a 4096-point FFT of the active channel's last played frames, read under
  // the channel's lock. Returns the bytes those frames hold, -1 when nothing plays.
  int GetFFTData(float* buffer2048);
  // The visualisations offered besides plug-ins, for index 0, 1, ... while it returns true.
  bool EnumerateVisualisation(int index, QString& name, QString& identifier) const;

  // --- Preview on the preview device ------------------------------------------------------------
  void PreviewSong(const QString& path, const TEqualizerValues& values);
  void FreePreview();

  // --- Effects and gain ---------------------------------------------------------------------------
  // Equaliser, reverb and volumes on a channel (0 = the active one); the normaliser too when it is
  // the current song's main channel.
  void SetupFX(const TEqualizerValues& values, AudioHandle channel);
  // Creates the channel's ten bands and reverb and applies all thirteen values to that channel.
  void SetupEQ(const TEqualizerValues& values, AudioHandle channel);
  // One value (index as in TEqualizerValues) on the active channel; the stream volume is the
  // layer's global one and moves every playing channel, a fading one included.
  void SetEQParam(int index, int value);
  // Removes the equaliser and reverb of the active channel; its volume and normaliser stay.
  void RemoveFX();
  // The equaliser of the active channel (zeros when it has none).
  EffectSet EffectHandles();
  // Largest absolute 16-bit sample of the song as it will sound, measured once into its
  // GainFactor: equalised and reverberated while the equaliser switch is on, plain while it is
  // off. -1 when the file cannot be decoded.
  int ScanPeak(const TSongPtr& song, const TEqualizerValues& values);
  float GetNormalizerTarget() const { return NormalizerTarget; }
  // Serialises peak scans between the scanner thread and a scan started by SetupFX.
  std::recursive_mutex& GetPeakScanMutex() { return PeakScanMutex; }

  // Channel fields, for the parts that build on the engine and for tests.
  AudioHandle GetMainStream() const;
  AudioHandle GetFadeOutStream() const;
  AudioHandle GetPreviewStream() const;
  AudioHandle GetRadioStream() const;
  AudioHandle GetPushStream() const;
  AudioHandle GetNormalizerDSP() const;

 private:
  // What the engine attached to one channel: its equaliser set and its normaliser.
  struct ChannelEffects {
    EffectSet effects{};
    AudioHandle normalizer = 0;
  };

  bool equalizerOn() const;
  bool normalizerOn() const;
  TSongPtr currentSong() const;
  void showHint(const QString& fixedText, const QString& detail);
  QString translate(const QString& text) const;

  // Registers the free notification and the channel's effect record.
  void adoptChannel(AudioHandle channel);
  // The library freed a channel (its end, a device free, or ours): forget every field naming it.
  void channelGone(AudioHandle channel);
  // Whether a station's channel went by itself since last asked; asked once per free notice.
  bool takeRadioEnded();
  // A tag of the radio channel copied under the engine's lock (lists up to their empty entry).
  QByteArray radioTag(AudioTagType type, bool list);
  // Forgets channels the library no longer knows, so nothing stale counts as playing even before
  // their free notification has been delivered.
  void forgetDeadChannels();
  void releaseChannel(AudioHandle& channel);
  // SetupEQ with the settings dialog's switch asked by the caller before it took EngineMutex.
  void setupEqualizer(const TEqualizerValues& values, AudioHandle channel, bool equalizer);
  // equalizer: the settings dialog's switch, asked by the caller before it took EngineMutex.
  void applyValue(AudioHandle channel, int index, int value, bool equalizer);
  bool isDecodeChannel(AudioHandle channel) const;
  void onSlideEnd(AudioHandle channel, uint32_t attribute);
  // The channel the visualisation shows (see above); under EngineMutex.
  AudioHandle visualChannel() const;
  // Hands a channel that just started to the running visualisation; under EngineMutex.
  void showInVisualisation(AudioHandle channel);
  // Stops and frees the running visualisation; under EngineMutex.
  void releaseVisualisation();

  AudioEngineHost* host_ = &DefaultAudioEngineHost::Instance();
  mutable std::recursive_mutex EngineMutex;
  std::recursive_mutex PeakScanMutex;

  AudioHandle stream = 0;
  AudioHandle PushStream = 0;
  AudioHandle RadioStream = 0;
  AudioHandle PreviewStream = 0;
  // The latest channel fading out; every fading channel is in fadingStreams_ until its own slide
  // ends, so a second fade-out before the first has ended keeps both fading.
  AudioHandle fadeOutStream = 0;
  std::vector<AudioHandle> fadingStreams_;
  float SavedRadioVolume = 1.0f;
  // The next streamed block that finds no push channel playing starts it.
  bool FirstPushData = true;
  // A push channel that could not be made shows its hint once until StopAll.
  bool pushFailureShown_ = false;
  // The station's channel was freed by the library, not by us; reported once to the host.
  bool radioEnded_ = false;
  AudioHandle NormalizerDSP = 0;
  int LengthSeconds = 0;
  int64_t LengthBytes = -1;
  bool Paused = false;
  bool FadeDone = true;
  float SavedOutputVolume = 1.0f;
  int PlaybackDevice = 0;
  int PreviewDevice = 0;

  float NormalizerTarget = 0.85f * 32768.0f;
  // The visualisations; set up by the constructor, freed first by the destructor.
  std::unique_ptr<VisualLibrary> visuals_;
  // The running visualisation, 0 when none.
  VisualHandle VisualPlugin = 0;
  std::unordered_map<AudioHandle, ChannelEffects> channelEffects_;
};
