/*
 * Splits one file into two paths: readPacket decodes sound at once into sound_, while picture
 * packets stay compressed in a queue until nextPicture wants them. After open, a caller alternates
 * the two, collecting sound with takeSound, until the file has ended and the last pictures are
 * out; seek starts this again elsewhere. Both paths share frame_, so each must release it before
 * the other runs. Only abort may come from another thread.
 */
#include "platform/video/VideoDecoder.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/audio/StreamInfoWithoutPictures.h"

namespace {
// Pictures larger than this are refused: an untrusted header must not make us allocate gigabytes.
constexpr int kMaxPictureSide = 8192;
// Limits the size a caller asks for; kMaxPictureSide limits what the file brings.
constexpr int kMaxScaledSide = 4096;
constexpr int kMinSoundRate = 8000;
constexpr int kMaxSoundRate = 192000;

QString ffmpegError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return QString::fromUtf8(text);
}
}  // namespace

VideoDecoder::~VideoDecoder() { close(); }

// The FFmpeg free functions used here accept null, so this works on a decoder that is half open or
// was never opened. sws_freeContext cannot clear the caller's pointer, so sws_ is reset by hand.
void VideoDecoder::close() {
  for (AVPacket* packet : videoPackets_) av_packet_free(&packet);
  videoPackets_.clear();
  sws_freeContext(sws_);
  sws_ = nullptr;
  swr_free(&swr_);
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  avcodec_free_context(&videoCodec_);
  avcodec_free_context(&audioCodec_);
  avformat_close_input(&format_);
}

// FFmpeg polls this during blocking reads and gives up on a non-zero answer. Nothing sets aborted_
// back, so an aborted decoder stays aborted.
int VideoDecoder::interrupted(void* self) {
  return static_cast<VideoDecoder*>(self)->aborted_.load() ? 1 : 0;
}

bool VideoDecoder::open(const QString& path, QString* error) {
  // FFmpeg's console chatter about damaged files is dropped; the player logs why a file fails.
  static std::once_flag quiet;
  // The log level belongs to the whole process, so it is set once for all decoders.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
  close();
  const QFileInfo info(path);
  // Also turns away folders, devices and URLs, which FFmpeg would otherwise try to open.
  if (!info.isFile()) {
    *error = QStringLiteral("not a regular file");
    return false;
  }
  // Allocated here rather than by avformat_open_input, so that the callback is in place while the
  // file is being opened.
  format_ = avformat_alloc_context();
  format_->interrupt_callback.callback = &VideoDecoder::interrupted;
  format_->interrupt_callback.opaque = this;
  const QByteArray path8 = path.toUtf8();
  if (const int result = avformat_open_input(&format_, path8.constData(), nullptr, nullptr); result < 0) {
    *error = ffmpegError(result);
    return false;  // avformat_open_input frees the context on failure
  }
  if (const int result = FindStreamInfoWithoutPictures(format_); result < 0) {
    *error = ffmpegError(result);
    return false;
  }
  // A failure from here on leaves contexts behind; the destructor or the next open frees them
  // through close().
  if (!openVideo(error)) return false;
  openSound();
  // Some containers start well after zero; secondsOf takes this away so that times count from the
  // start of the file.
  startTimestamp_ = format_->start_time != AV_NOPTS_VALUE ? format_->start_time : 0;
  duration_ = format_->duration > 0 ? format_->duration / double(AV_TIME_BASE) : 0.0;
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  return frame_ && packet_;
}

bool VideoDecoder::openVideo(QString* error) {
  const AVCodec* codec = nullptr;
  videoStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (videoStream_ < 0 || !codec) {
    *error = QStringLiteral("no video stream");
    return false;
  }
  AVStream* stream = format_->streams[videoStream_];
  const AVCodecParameters* parameters = stream->codecpar;
  // Checked before the codec is opened, so a refused size never reaches the decoder.
  if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMaxPictureSide ||
      parameters->height > kMaxPictureSide) {
    *error = QStringLiteral("picture size %1 x %2 refused").arg(parameters->width).arg(parameters->height);
    return false;
  }
  videoCodec_ = avcodec_alloc_context3(codec);
  if (!videoCodec_ || avcodec_parameters_to_context(videoCodec_, parameters) < 0) {
    *error = QStringLiteral("out of memory");
    return false;
  }
  videoCodec_->thread_count = 1;  // one decoding thread per player; the player's worker is it
  if (const int result = avcodec_open2(videoCodec_, codec, nullptr); result < 0) {
    *error = ffmpegError(result);
    return false;
  }
  const AVRational rate = av_guess_frame_rate(format_, stream, nullptr);
  // A rate of 25/1 gives 0.04 s. The clamp keeps an absurd rate usable: 90000/1 becomes 1/240 s.
  // An unknown rate leaves the value as it was.
  if (rate.num > 0 && rate.den > 0) frameDuration_ = std::clamp(av_q2d(av_inv_q(rate)), 1.0 / 240, 1.0);
  const AVRational aspect = av_guess_sample_aspect_ratio(format_, stream, nullptr);
  // Only the width is corrected: 720 pixels with an aspect of 64:45 are shown 1024 wide. An
  // unknown aspect leaves the pixels square.
  int width = parameters->width;
  if (aspect.num > 0 && aspect.den > 0)
    width = std::clamp(int(std::lround(width * av_q2d(aspect))), 1, kMaxPictureSide);
  displaySize_ = QSize(width, parameters->height);
  return true;
}

void VideoDecoder::openSound() {
  const AVCodec* codec = nullptr;
  // Naming the video stream makes FFmpeg prefer sound of the same programme in files that hold
  // several.
  audioStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, videoStream_, &codec, 0);
  if (audioStream_ < 0 || !codec) {
    audioStream_ = -1;
    return;
  }
  const AVCodecParameters* parameters = format_->streams[audioStream_]->codecpar;
  if (parameters->sample_rate < kMinSoundRate || parameters->sample_rate > kMaxSoundRate) {
    // No packet has stream index -1, so readPacket passes over the sound and the file plays
    // silently.
    audioStream_ = -1;
    return;
  }
  audioCodec_ = avcodec_alloc_context3(codec);
  if (!audioCodec_ || avcodec_parameters_to_context(audioCodec_, parameters) < 0 ||
      avcodec_open2(audioCodec_, codec, nullptr) < 0) {
    // A picture without its sound is still worth showing.
    avcodec_free_context(&audioCodec_);
    audioStream_ = -1;
    return;
  }
  soundRate_ = audioCodec_->sample_rate;
  // MPEG audio layers I and II come out of the decoder's filter bank 481 samples after their
  // timestamps; without that the sound would trail the pictures by 11 ms. Containers that say
  // how much to skip have FFmpeg skip it already.
  if ((codec->id == AV_CODEC_ID_MP1 || codec->id == AV_CODEC_ID_MP2) && parameters->initial_padding == 0)
    soundDelay_ = 481.0 / soundRate_;
}

// With a time base of 1/90000, timestamp 225000 is 2.5 s; a container start of 1400000 makes that
// 1.1 s.
double VideoDecoder::secondsOf(int64_t timestamp, int streamIndex) const {
  const AVRational base = format_->streams[streamIndex]->time_base;
  return av_q2d(base) * double(timestamp) - startTimestamp_ / double(AV_TIME_BASE);
}

bool VideoDecoder::readPacket() {
  if (fileEnded_) return false;
  const int result = av_read_frame(format_, packet_);
  // The end of the file, a read error and an abort all arrive here. The null packet then drains
  // the sound the decoder still holds.
  if (result < 0) {
    fileEnded_ = true;
    if (audioCodec_) decodeSound(nullptr);
    return false;
  }
  if (packet_->stream_index == videoStream_) {
    // The clone holds its own reference to the data, as packet_ is emptied below and used for the
    // next read.
    videoPackets_.push_back(av_packet_clone(packet_));
  } else if (packet_->stream_index == audioStream_) {
    decodeSound(packet_);
  }
  av_packet_unref(packet_);
  return true;
}

void VideoDecoder::decodeSound(AVPacket* packet) {
  // A broken packet costs its own sound only.
  if (avcodec_send_packet(audioCodec_, packet) < 0 && packet) return;
  // One packet can give no frame or several. Taking them all also leaves the decoder ready for the
  // next packet.
  while (avcodec_receive_frame(audioCodec_, frame_) >= 0) {
    convertSound();
    av_frame_unref(frame_);
  }
}

bool VideoDecoder::convertSound() {
  // The resampler is set up for soundRate_ on both sides, so a frame at another rate is dropped.
  if (frame_->sample_rate != soundRate_ || frame_->nb_samples <= 0) return false;
  // Built from the first decoded frame, which tells the real sample format and channel layout, and
  // then kept for later frames.
  if (!swr_) {
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_S16, soundRate_, &frame_->ch_layout,
                            AVSampleFormat(frame_->format), soundRate_, 0, nullptr) < 0 ||
        swr_init(swr_) < 0) {
      swr_free(&swr_);
      return false;
    }
  }
  Sound sound;
  const int64_t timestamp = frame_->best_effort_timestamp;
  sound.timed = timestamp != AV_NOPTS_VALUE;
  if (sound.timed) sound.time = secondsOf(timestamp, audioStream_) - soundDelay_;
  // Two samples a frame: 1152 frames need 2304. With equal rates in and out, the result cannot
  // outgrow this.
  sound.samples.resize(size_t(frame_->nb_samples) * 2);
  uint8_t* out[] = {reinterpret_cast<uint8_t*>(sound.samples.data())};
  const int converted = swr_convert(swr_, out, frame_->nb_samples,
                                    const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples);
  if (converted <= 0) return false;
  sound.samples.resize(size_t(converted) * 2);
  sound_.push_back(std::move(sound));
  return true;
}

// The swap hands over the whole list without copying and leaves sound_ empty for the next packets.
std::vector<VideoDecoder::Sound> VideoDecoder::takeSound() {
  std::vector<Sound> taken;
  taken.swap(sound_);
  return taken;
}

// Each turn first asks the decoder for a picture and only then feeds it one queued packet, so
// there is room for that packet. An empty queue returns false for the caller to read more; once
// the file has ended, a single null packet flushes out the pictures still held back.
bool VideoDecoder::nextPicture(QSize size, double lateBefore, Picture* picture) {
  while (true) {
    const int received = avcodec_receive_frame(videoCodec_, frame_);
    if (received >= 0) {
      const int64_t timestamp = frame_->best_effort_timestamp;
      // A picture without a timestamp is due where the one before it ended.
      const double time = timestamp != AV_NOPTS_VALUE ? secondsOf(timestamp, videoStream_) : videoEnd_;
      picture->time = time;
      picture->image = QImage();
      // The maximum keeps the end from moving back when a timestamp does.
      videoEnd_ = std::max(videoEnd_, time + frameDuration_);
      // With frames of 0.04 s and lateBefore 1.10, the picture at 1.00 is returned unscaled. It
      // was decoded all the same, as later pictures may be built on it.
      const bool ok = time + frameDuration_ <= lateBefore || scale(size, &picture->image);
      av_frame_unref(frame_);
      if (ok) return true;
      continue;  // a picture that cannot be scaled is skipped
    }
    if (received == AVERROR_EOF) {
      videoFinished_ = true;
      return false;
    }
    if (!videoPackets_.empty()) {
      AVPacket* packet = videoPackets_.front();
      videoPackets_.pop_front();
      avcodec_send_packet(videoCodec_, packet);  // a broken packet costs its own picture only
      av_packet_free(&packet);
      continue;
    }
    // The second test ends the loop if the decoder reports something other than its end after the
    // flush.
    if (!fileEnded_ || flushedVideo_) return false;
    flushedVideo_ = true;
    avcodec_send_packet(videoCodec_, nullptr);
  }
}

bool VideoDecoder::scale(QSize size, QImage* image) {
  // An empty size, as from a collapsed window, becomes 1 x 1 instead of failing.
  const int width = std::clamp(size.width(), 1, kMaxScaledSide);
  const int height = std::clamp(size.height(), 1, kMaxScaledSide);
  // Checked again for each frame, since a stream can change its size after the header.
  if (frame_->width <= 0 || frame_->height <= 0 || frame_->width > kMaxPictureSide ||
      frame_->height > kMaxPictureSide)
    return false;
  // Reuses the context while sizes and format stay the same, and otherwise frees it and makes
  // another, so the result must replace sws_.
  sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, AVPixelFormat(frame_->format), width,
                              height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!sws_) return false;
  QImage scaled(width, height, QImage::Format_RGB32);
  if (scaled.isNull()) return false;
  uint8_t* planes[] = {scaled.bits()};
  const int strides[] = {int(scaled.bytesPerLine())};
  // sws_scale returns the rows written; after a short result the caller's image is left alone.
  if (sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides) != height)
    return false;
  *image = std::move(scaled);
  return true;
}

// Reading restarts at a key frame, so seek(7) may give pictures from 5 on; a lateBefore of 7 lets
// nextPicture pass the early ones unscaled.
bool VideoDecoder::seek(double seconds) {
  // Stream -1 takes the target in AV_TIME_BASE units with the container's start included: 2.5 s
  // after a start of 1400000 is 3900000.
  const int64_t target = startTimestamp_ + int64_t(std::max(seconds, 0.0) * AV_TIME_BASE);
  if (av_seek_frame(format_, -1, target, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // Drops frames from the old position and also ends the drained state, so decoding can go on
  // after the end of the file was reached.
  avcodec_flush_buffers(videoCodec_);
  if (audioCodec_) avcodec_flush_buffers(audioCodec_);
  for (AVPacket* packet : videoPackets_) av_packet_free(&packet);
  videoPackets_.clear();
  sound_.clear();
  fileEnded_ = false;
  flushedVideo_ = false;
  videoFinished_ = false;
  // Without this, the maximum in nextPicture would keep the old, later end after a seek backwards.
  videoEnd_ = 0.0;
  return true;
}
