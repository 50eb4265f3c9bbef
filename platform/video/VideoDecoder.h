#pragma once
// A video file opened with FFmpeg: demuxes it, decodes its pictures (scaled with libswscale to the
// size asked for) and its sound (16-bit stereo at the file's own rate). The one place of the video
// player that sees FFmpeg. Used by one thread at a time.

#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

class VideoDecoder {
 public:
  // A picture with the time it is due, in seconds from the start of the file.
  struct Picture {
    double time = 0.0;
    QImage image;  // null when the caller asked for no scaling (a late picture)
  };
  // Decoded sound starting at `time` seconds: interleaved stereo frames.
  struct Sound {
    bool timed = true;  // false when the file gave no timestamp: it follows what came before
    double time = 0.0;
    std::vector<int16_t> samples;
  };

  VideoDecoder() = default;
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens a regular file with a video stream; on failure `error` says why.
  bool open(const QString& path, QString* error);

  bool hasSound() const { return audioCodec_ != nullptr; }
  int soundRate() const { return soundRate_; }
  // The picture's display size (pixel aspect applied).
  QSize displaySize() const { return displaySize_; }
  double frameDuration() const { return frameDuration_; }
  // Seconds of the whole file, 0 when the container does not say.
  double duration() const { return duration_; }

  // Reads one packet: sound is decoded at once (takeSound), pictures wait for nextPicture.
  // False once the file has ended (a read error ends it too).
  bool readPacket();
  bool fileEnded() const { return fileEnded_; }
  // Compressed picture packets read and not yet decoded.
  size_t queuedPackets() const { return videoPackets_.size(); }

  // The next picture, scaled to `size` unless it ends before `lateBefore` (then its image stays
  // null: nobody will see it); false when more packets are needed or, once the file ended, when
  // every picture is out (videoFinished()).
  bool nextPicture(QSize size, double lateBefore, Picture* picture);
  bool videoFinished() const { return videoFinished_; }
  // Where the last picture ends: its time plus one frame.
  double videoEnd() const { return videoEnd_; }

  // Sound decoded since the last call.
  std::vector<Sound> takeSound();

  // Restarts reading at the key frame at or before `seconds`.
  bool seek(double seconds);
  // Makes a read that blocks give up (from any thread).
  void abort() { aborted_.store(true); }

 private:
  bool openVideo(QString* error);
  void openSound();
  void decodeSound(AVPacket* packet);
  bool convertSound();
  bool scale(QSize size, QImage* image);
  double secondsOf(int64_t timestamp, int streamIndex) const;
  static int interrupted(void* self);
  void close();

  AVFormatContext* format_ = nullptr;
  AVCodecContext* videoCodec_ = nullptr;
  AVCodecContext* audioCodec_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwrContext* swr_ = nullptr;
  SwsContext* sws_ = nullptr;
  int videoStream_ = -1;
  int audioStream_ = -1;
  int soundRate_ = 44100;
  double soundDelay_ = 0.0;     // seconds the decoded sound lags its timestamps
  int64_t startTimestamp_ = 0;  // the container's start, in AV_TIME_BASE units
  QSize displaySize_;
  double frameDuration_ = 0.04;
  double duration_ = 0.0;
  double videoEnd_ = 0.0;
  bool fileEnded_ = false;
  bool flushedVideo_ = false;
  bool videoFinished_ = false;
  std::deque<AVPacket*> videoPackets_;
  std::vector<Sound> sound_;
  std::atomic<bool> aborted_{false};
};
