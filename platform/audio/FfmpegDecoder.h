#pragma once
// A file (or anything libavformat opens) decoded to interleaved float at its own rate and channel
// count, the one place FFmpeg's demuxers and decoders are used.

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioError.h"
#include "platform/audio/BoundedFileInput.h"
#include "platform/audio/ChannelSource.h"
#include "platform/audio/NetworkOpenLimits.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

class FfmpegDecoder : public ChannelSource {
 public:
  struct Options {
    bool mono = false;      // downmix to one channel
    bool prescan = false;   // walk every packet first: exact length, and an index for exact seeks
    int timeoutMs = 10000;  // network streams: connection and read time-out
    // Only Windows Media (ASF) content: FFmpeg's ASF demuxer is the only one asked.
    bool windowsMediaOnly = false;
    // While it reads true, opening gives up (a connection its caller abandoned). Looked at during
    // open() only; it must outlive that call.
    const std::atomic<bool>* cancel = nullptr;
  };

  // True for locations FFmpeg reaches over the network (http, https, mmsh, ...).
  static bool isNetworkLocation(const QString& location);
  // The first bytes of a location (a playlist to look into); empty on failure.
  static QByteArray fetch(const QString& location, int timeoutMs, int maxBytes,
                          const std::atomic<bool>* cancel = nullptr);

  FfmpegDecoder() = default;
  ~FfmpegDecoder() override;
  FfmpegDecoder(const FfmpegDecoder&) = delete;
  FfmpegDecoder& operator=(const FfmpegDecoder&) = delete;

  // Local files are read within limits: the open may take kOpenBudget, the scan kScanBudget, and
  // decoding ends where kFrameSearchBytes of input go by without a frame. A network stream's open
  // and analysis get the same bytes and time once the server's headers are in.
  static constexpr std::chrono::milliseconds kOpenBudget{5000};
  static constexpr std::chrono::milliseconds kScanBudget{30000};
  static constexpr int64_t kFrameSearchBytes = 1024 * 1024;

  // Ok, FileOpen (cannot read it, or not a regular file), FileFormat (no audio that FFmpeg
  // decodes), NoNet, Timeout or Memory.
  AudioError open(const QString& path, const Options& options);
  // The open behind open(), with the caller's cancel flag looked at.
  AudioError openWatched(const QString& path, const Options& options);

  int sampleRate() const override { return sampleRate_; }
  int channels() const override { return channels_; }
  int64_t lengthFrames() const override { return lengthFrames_; }
  int read(float* frames, int maxFrames) override;
  bool seek(int64_t frame) override;
  void abort() override { aborted_.store(true); }
  bool takeTags(StreamTags* tags) override;
  bool windowsMedia() const override { return windowsMedia_; }

 private:
  int64_t prescanLength();
  // Logs why the input stopped at a limit (stage: "open", "scan", "decoding").
  void logInputLimit(const QString& stage, bool outOfTime) const;
  // Ok, or why the open or the analysis (which ended with `result`) stopped at a limit, which is
  // then logged.
  AudioError openLimitError(int result);
  int64_t headerLength() const;
  // Decodes the next frame into pending_; false at the end.
  bool decodeMore();
  bool convertFrame();
  bool ensureResampler();
  void pollTags();
  static int interrupted(void* self);
  int64_t frameIndexOf(int64_t timestamp) const;
  void close();

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  SwrContext* swr_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int streamIndex_ = -1;
  int sampleRate_ = 0;
  int channels_ = 0;
  int64_t lengthFrames_ = -1;
  QString path_;
  bool network_ = false;
  std::unique_ptr<BoundedFileInput> input_;  // local files only
  NetworkOpenLimits networkLimits_;          // network streams only
  bool windowsMedia_ = false;
  std::atomic<bool> aborted_{false};
  const std::atomic<bool>* cancel_ = nullptr;  // set during open() only
  StreamTags tags_;
  bool tagsChanged_ = false;

  // The format the resampler was made for (a stream may change it mid-way).
  int swrInFormat_ = -1;
  int swrInRate_ = 0;
  int swrInChannels_ = 0;

  std::vector<float> pending_;  // decoded frames not yet read
  int64_t pendingOffset_ = 0;   // frames of pending_ already read
  int64_t nextFrame_ = 0;       // index of the first frame of pending_ not yet read
  int64_t discardUntil_ = -1;   // after a seek: drop frames before this index
  bool sentEndOfStream_ = false;
  bool ended_ = false;
  int consecutiveErrors_ = 0;
};
