#include "platform/audio/FfmpegDecoder.h"

#include <QUrl>
#include <algorithm>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "platform/audio/IcyHeaders.h"
#include "platform/audio/StreamInfoWithoutPictures.h"
#include "platform/log/Log.h"

namespace {
// A broken file may make every packet fail; give up after this many failures in a row rather
// than walk (or loop over) the rest of it.
constexpr int kMaxConsecutiveErrors = 64;
// Four MPEG audio frames of 1152 samples: more than the bit reservoir can reach back.
constexpr int64_t kMpegPrerollFrames = 4 * 1152;
// Layouts wider than 7.1 are mixed down to stereo.
constexpr int kMaxChannels = 8;
// What the format probe may read and the stream analysis may cover: enough for every format's
// headers, bounded whatever follows them.
constexpr int64_t kProbeBytes = 2 * 1024 * 1024;
constexpr int64_t kAnalyzeMicroseconds = 5 * 1000 * 1000;
// What reading a local file's headers may take besides a leading ID3v2 tag: covers and other
// header blocks are read whole here.
constexpr int64_t kOpenReadBytes = 16 * 1024 * 1024;

// A local path also arrives as a file: URL.
QString localPath(const QString& location) {
  if (location.startsWith(QStringLiteral("file://"), Qt::CaseInsensitive))
    return QUrl(location).toLocalFile();
  if (location.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) return location.mid(5);
  return location;
}

AudioError openError(int code, bool network) {
  if (code == AVERROR(ETIMEDOUT)) return AudioError::Timeout;
  if (network && code != AVERROR_INVALIDDATA && code != AVERROR_EOF && code != AVERROR_DECODER_NOT_FOUND &&
      code != AVERROR_DEMUXER_NOT_FOUND && code != AVERROR(ENOMEM))
    return AudioError::NoNet;
  if (code == AVERROR(ENOENT) || code == AVERROR(EACCES) || code == AVERROR(EISDIR) || code == AVERROR(EIO) ||
      code == AVERROR(EPERM))
    return AudioError::FileOpen;
  if (code == AVERROR(ENOMEM)) return AudioError::Memory;
  return AudioError::FileFormat;
}

QString avText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return QString::fromUtf8(text);
}
}  // namespace

FfmpegDecoder::~FfmpegDecoder() { close(); }

void FfmpegDecoder::close() {
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  swr_free(&swr_);
  avcodec_free_context(&codec_);
  avformat_close_input(&format_);
  // After the format: a custom input outlives every read of it.
  input_.reset();
}

bool FfmpegDecoder::isNetworkLocation(const QString& location) {
  const int colon = location.indexOf(QStringLiteral("://"));
  return colon > 1 && !location.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive);
}

int FfmpegDecoder::interrupted(void* self) {
  auto* decoder = static_cast<FfmpegDecoder*>(self);
  if (decoder->aborted_.load() || (decoder->cancel_ && decoder->cancel_->load())) return 1;
  if (decoder->input_) return decoder->input_->pastDeadline() ? 1 : 0;
  // While the open runs, format_ is the context being opened; its input appears with the headers.
  return decoder->networkLimits_.exceeded(decoder->format_ ? decoder->format_->pb : nullptr) ? 1 : 0;
}

namespace {
// A fetch ends when its caller gives up or its time is over, whatever the server sends.
struct FetchWatch {
  const std::atomic<bool>* cancel;
  std::chrono::steady_clock::time_point deadline;
  static int interrupted(void* self) {
    const auto* watch = static_cast<const FetchWatch*>(self);
    return (watch->cancel && watch->cancel->load()) || std::chrono::steady_clock::now() > watch->deadline ? 1
                                                                                                          : 0;
  }
};
}  // namespace

QByteArray FfmpegDecoder::fetch(const QString& location, int timeoutMs, int maxBytes,
                                const std::atomic<bool>* cancel) {
  AVDictionary* options = nullptr;
  av_dict_set_int(&options, "timeout", static_cast<int64_t>(timeoutMs) * 1000, 0);
  av_dict_set_int(&options, "rw_timeout", static_cast<int64_t>(timeoutMs) * 1000, 0);
  // The connection gets its time-out, the reading what an open gets: a server that drips or
  // never ends its headers is left within that, with what came so far.
  FetchWatch watch{cancel,
                   std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs) + kOpenBudget};
  const AVIOInterruptCB interrupt{&FetchWatch::interrupted, &watch};
  AVIOContext* io = nullptr;
  const int result = avio_open2(&io, location.toUtf8().constData(), AVIO_FLAG_READ, &interrupt, &options);
  av_dict_free(&options);
  if (result < 0) return {};
  QByteArray bytes(maxBytes, '\0');
  const int got = avio_read(io, reinterpret_cast<unsigned char*>(bytes.data()), maxBytes);
  avio_closep(&io);
  bytes.resize(std::max(got, 0));
  return bytes;
}

AudioError FfmpegDecoder::open(const QString& path, const Options& options) {
  cancel_ = options.cancel;
  const AudioError result = openWatched(path, options);
  // Reading later happens on the decoder threads, long after the caller's flag may be gone.
  cancel_ = nullptr;
  return result;
}

AudioError FfmpegDecoder::openWatched(const QString& path, const Options& options) {
  // FFmpeg's own console chatter about damaged files is dropped; the failures that matter are
  // logged here with the file name.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
  path_ = path;
  network_ = isNetworkLocation(path);
  const QByteArray path8 = path.toUtf8();
  if (!network_) {
    input_ = std::make_unique<BoundedFileInput>();
    const AudioError opened = input_->open(localPath(path));
    if (opened != AudioError::Ok) return opened;
    input_->setReadBudget(kOpenReadBytes + input_->leadingTagBytes());
    input_->setDeadline(BoundedFileInput::Clock::now() + kOpenBudget);
  } else {
    networkLimits_.start(std::chrono::milliseconds(options.timeoutMs), kOpenBudget);
    networkLimits_.setReadBudget(kOpenReadBytes, 0);
  }
  format_ = avformat_alloc_context();
  if (!format_) return AudioError::Memory;
  format_->interrupt_callback.callback = &FfmpegDecoder::interrupted;
  format_->interrupt_callback.opaque = this;
  format_->probesize = kProbeBytes;
  format_->max_analyze_duration = kAnalyzeMicroseconds;
  if (input_) {
    format_->pb = input_->context();
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  }
  AVDictionary* openOptions = nullptr;
  if (network_) {
    // Ask Shoutcast/Icecast servers for titles; give up on a silent server after the time-out.
    av_dict_set(&openOptions, "icy", "1", 0);
    av_dict_set_int(&openOptions, "timeout", static_cast<int64_t>(options.timeoutMs) * 1000, 0);
    av_dict_set_int(&openOptions, "rw_timeout", static_cast<int64_t>(options.timeoutMs) * 1000, 0);
    av_dict_set(&openOptions, "reconnect", "1", 0);
    av_dict_set(&openOptions, "user_agent", "The Qorvane", 0);
  }
  const AVInputFormat* forced = options.windowsMediaOnly ? av_find_input_format("asf") : nullptr;
  if (options.windowsMediaOnly && !forced) return AudioError::FileFormat;
  int result = avformat_open_input(&format_, path8.constData(), forced, &openOptions);
  av_dict_free(&openOptions);
  if (result < 0) {
    Log::message(QStringLiteral("Audio: cannot open \"%1\": %2").arg(path, avText(result)));
    if (const AudioError limited = openLimitError(result); limited != AudioError::Ok) return limited;
    return openError(result, network_);
  }
  // The stream analysis reads packets, not headers: up to the probe size, and one frame search
  // beyond it. A demuxer that finds no frame in zeros keeps reading and holding what it read.
  constexpr int64_t kAnalysisBytes = kProbeBytes + FfmpegDecoder::kFrameSearchBytes;
  if (input_) input_->setReadBudget(kAnalysisBytes);
  if (network_) networkLimits_.setReadBudget(kAnalysisBytes, format_->pb ? format_->pb->bytes_read : 0);
  result = FindStreamInfoWithoutPictures(format_);
  if (result < 0) {
    Log::message(QStringLiteral("Audio: no stream information in \"%1\": %2").arg(path, avText(result)));
    const AudioError limited = openLimitError(result);
    return limited != AudioError::Ok ? limited : AudioError::FileFormat;
  }
  // What the analysis saw before the limit was no audio (zeros, say), or too slow to find.
  if (const AudioError limited = openLimitError(result); limited != AudioError::Ok) return limited;
  // A live stream reads on without end from here.
  networkLimits_.lift();
  const AVCodec* decoder = nullptr;
  streamIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (streamIndex_ < 0 || !decoder) {
    Log::message(QStringLiteral("Audio: no decodable audio in \"%1\"").arg(path));
    return AudioError::FileFormat;
  }
  // Cover pictures and other streams are never demuxed.
  for (unsigned i = 0; i < format_->nb_streams; ++i)
    if (static_cast<int>(i) != streamIndex_) format_->streams[i]->discard = AVDISCARD_ALL;

  AVStream* stream = format_->streams[streamIndex_];
  codec_ = avcodec_alloc_context3(decoder);
  if (!codec_) return AudioError::Memory;
  if (avcodec_parameters_to_context(codec_, stream->codecpar) < 0) return AudioError::FileFormat;
  codec_->pkt_timebase = stream->time_base;
  // One core per stream: several channels decode side by side on the decoder threads.
  codec_->thread_count = 1;
  result = avcodec_open2(codec_, decoder, nullptr);
  if (result < 0) {
    Log::message(QStringLiteral("Audio: cannot decode \"%1\": %2").arg(path, avText(result)));
    return AudioError::FileFormat;
  }
  sampleRate_ = codec_->sample_rate;
  const int sourceChannels = codec_->ch_layout.nb_channels;
  if (sampleRate_ <= 0 || sourceChannels <= 0) return AudioError::FileFormat;
  channels_ = options.mono ? 1 : (sourceChannels > kMaxChannels ? 2 : sourceChannels);

  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!frame_ || !packet_) return AudioError::Memory;

  // Tracker modules are synthesised by libopenmpt, which knows their length; a scan would render
  // the whole song (and count its final tick of silence).
  const bool synthesised = std::strcmp(format_->iformat->name, "libopenmpt") == 0;
  windowsMedia_ = std::strncmp(format_->iformat->name, "asf", 3) == 0;
  if (network_) {
    lengthFrames_ = -1;
  } else {
    if (options.prescan && !synthesised) {
      input_->setReadBudget(kFrameSearchBytes);
      input_->setDeadline(BoundedFileInput::Clock::now() + kScanBudget);
      lengthFrames_ = prescanLength();
    } else {
      lengthFrames_ = headerLength();
    }
    // Decoding starts afresh from the beginning; it has no deadline, the frame search bounds it.
    input_->setDeadline(BoundedFileInput::Clock::time_point::max());
    input_->setReadBudget(kFrameSearchBytes);
  }
  pollTags();
  return AudioError::Ok;
}

AudioError FfmpegDecoder::openLimitError(int result) {
  // A server that let a read wait its whole time-out is out of time too.
  const bool outOfTime = (network_ && result == AVERROR(ETIMEDOUT)) ||
                         (input_ ? input_->deadlineMissed() : networkLimits_.deadlineMissed());
  const bool budgetSpent = input_ ? input_->budgetSpent() : networkLimits_.budgetSpent();
  if (!outOfTime && !budgetSpent) return AudioError::Ok;
  logInputLimit(QStringLiteral("open"), outOfTime);
  // A server that ran out of time is not asked again; one that sent no sound was heard.
  return network_ && outOfTime ? AudioError::Timeout : AudioError::FileFormat;
}

void FfmpegDecoder::logInputLimit(const QString& stage, bool outOfTime) const {
  if (outOfTime)
    Log::error(QStringLiteral("Audio: %1 of \"%2\" ran out of time").arg(stage, path_));
  else
    Log::error(QStringLiteral("Audio: %1 of \"%2\" read its limit without finding audio; stopped")
                   .arg(stage, path_));
}

int64_t FfmpegDecoder::headerLength() const {
  const AVStream* stream = format_->streams[streamIndex_];
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    return av_rescale_q(stream->duration, stream->time_base, AVRational{1, sampleRate_});
  if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
    return av_rescale_q(format_->duration, AV_TIME_BASE_Q, AVRational{1, sampleRate_});
  return -1;
}

int64_t FfmpegDecoder::prescanLength() {
  // Sum the packet durations without decoding, less what the decoder will trim (encoder delay
  // and padding travel as skip-samples side data). Walking the packets also fills the demuxer's
  // index, which makes later seeks land exactly.
  AVStream* stream = format_->streams[streamIndex_];
  int64_t duration = 0;
  int64_t trimmed = 0;
  while (av_read_frame(format_, packet_) >= 0) {
    if (packet_->stream_index == streamIndex_) {
      input_->markProgress();
      if (packet_->duration > 0) duration += packet_->duration;
      size_t size = 0;
      const uint8_t* skip = av_packet_get_side_data(packet_, AV_PKT_DATA_SKIP_SAMPLES, &size);
      if (skip && size >= 8) trimmed += AV_RL32(skip) + AV_RL32(skip + 4);
    }
    av_packet_unref(packet_);
  }
  // The scan ends at a limit as at the end: the length is what it found until then.
  if (input_->budgetSpent() || input_->deadlineMissed())
    logInputLimit(QStringLiteral("scan"), input_->deadlineMissed());
  const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  if (av_seek_frame(format_, streamIndex_, start, AVSEEK_FLAG_BACKWARD) < 0 &&
      avformat_seek_file(format_, streamIndex_, INT64_MIN, 0, INT64_MAX, AVSEEK_FLAG_BYTE) < 0) {
    Log::message(QStringLiteral("Audio: cannot rewind \"%1\" after its scan").arg(path_));
    ended_ = true;
  }
  if (duration <= 0) return headerLength();
  return std::max<int64_t>(0,
                           av_rescale_q(duration, stream->time_base, AVRational{1, sampleRate_}) - trimmed);
}

int64_t FfmpegDecoder::frameIndexOf(int64_t timestamp) const {
  const AVStream* stream = format_->streams[streamIndex_];
  const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  return av_rescale_q(timestamp - start, stream->time_base, AVRational{1, sampleRate_});
}

int FfmpegDecoder::read(float* frames, int maxFrames) {
  int produced = 0;
  while (produced < maxFrames) {
    const int64_t ready = static_cast<int64_t>(pending_.size()) / channels_ - pendingOffset_;
    if (ready > 0) {
      if (discardUntil_ >= 0) {
        const int64_t drop = std::min(ready, discardUntil_ - nextFrame_);
        if (drop > 0) {
          pendingOffset_ += drop;
          nextFrame_ += drop;
          continue;
        }
        discardUntil_ = -1;
      }
      const int64_t count = std::min<int64_t>(ready, maxFrames - produced);
      std::memcpy(frames + static_cast<int64_t>(produced) * channels_, &pending_[pendingOffset_ * channels_],
                  sizeof(float) * count * channels_);
      pendingOffset_ += count;
      nextFrame_ += count;
      produced += static_cast<int>(count);
      continue;
    }
    if (ended_ || !decodeMore()) break;
  }
  return produced;
}

bool FfmpegDecoder::decodeMore() {
  pending_.clear();
  pendingOffset_ = 0;
  while (true) {
    int result = avcodec_receive_frame(codec_, frame_);
    if (result == 0) {
      consecutiveErrors_ = 0;
      if (input_) input_->markProgress();
      if (convertFrame()) return true;
      continue;
    }
    if (result == AVERROR_EOF) break;
    if (result != AVERROR(EAGAIN)) {
      if (++consecutiveErrors_ > kMaxConsecutiveErrors) break;
      continue;
    }
    if (sentEndOfStream_) break;
    result = av_read_frame(format_, packet_);
    if (result < 0) {
      // The end, or a read error of a truncated file: drain what the decoder still holds.
      avcodec_send_packet(codec_, nullptr);
      sentEndOfStream_ = true;
      continue;
    }
    if (network_ || (format_->event_flags & AVFMT_EVENT_FLAG_METADATA_UPDATED)) pollTags();
    if (packet_->stream_index != streamIndex_) {
      av_packet_unref(packet_);
      continue;
    }
    result = avcodec_send_packet(codec_, packet_);
    av_packet_unref(packet_);
    if (result < 0 && result != AVERROR(EAGAIN)) {
      // A damaged packet: skip it, the next one usually decodes.
      if (++consecutiveErrors_ > kMaxConsecutiveErrors) break;
    }
  }
  if (consecutiveErrors_ > kMaxConsecutiveErrors)
    Log::message(QStringLiteral("Audio: \"%1\" stopped decoding after repeated errors").arg(path_));
  if (input_ && input_->budgetSpent()) logInputLimit(QStringLiteral("decoding"), input_->deadlineMissed());
  ended_ = true;
  return false;
}

namespace {
// "key=value\0key=value\0\0" from FFmpeg's metadata dictionaries.
void appendComments(const AVDictionary* dictionary, QByteArray* out) {
  const AVDictionaryEntry* entry = nullptr;
  while ((entry = av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX))) {
    out->append(entry->key).append('=').append(entry->value).append('\0');
  }
}

QByteArray childOption(AVIOContext* io, const char* name) {
  if (!io) return {};
  uint8_t* value = nullptr;
  if (av_opt_get(io, name, AV_OPT_SEARCH_CHILDREN, &value) < 0 || !value) return {};
  QByteArray text(reinterpret_cast<const char*>(value));
  av_free(value);
  return text;
}
}  // namespace

void FfmpegDecoder::pollTags() {
  StreamTags next = tags_;
  if (network_) {
    const QByteArray packet = childOption(format_->pb, "icy_metadata_packet").trimmed();
    if (!packet.isEmpty()) next.meta = packet;
    if (next.icy.isEmpty()) next.icy = IcyHeaderEntries(childOption(format_->pb, "icy_metadata_headers"));
  }
  format_->event_flags &= ~AVFMT_EVENT_FLAG_METADATA_UPDATED;
  QByteArray comments;
  appendComments(format_->metadata, &comments);
  if (streamIndex_ >= 0) appendComments(format_->streams[streamIndex_]->metadata, &comments);
  next.ogg = comments.isEmpty() ? QByteArray() : comments + '\0';
  if (next.meta != tags_.meta || next.icy != tags_.icy || next.ogg != tags_.ogg) {
    tags_ = next;
    tagsChanged_ = true;
  }
}

bool FfmpegDecoder::takeTags(StreamTags* tags) {
  if (!tagsChanged_) return false;
  *tags = tags_;
  tagsChanged_ = false;
  return true;
}

bool FfmpegDecoder::ensureResampler() {
  const int inChannels =
      frame_->ch_layout.nb_channels > 0 ? frame_->ch_layout.nb_channels : codec_->ch_layout.nb_channels;
  if (swr_ && swrInFormat_ == frame_->format && swrInRate_ == frame_->sample_rate &&
      swrInChannels_ == inChannels)
    return true;
  swr_free(&swr_);
  AVChannelLayout inLayout{};
  if (frame_->ch_layout.nb_channels > 0 && frame_->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_copy(&inLayout, &frame_->ch_layout);
  else
    av_channel_layout_default(&inLayout, inChannels);
  AVChannelLayout outLayout{};
  if (channels_ == inChannels && inLayout.order != AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_copy(&outLayout, &inLayout);
  else
    av_channel_layout_default(&outLayout, channels_);
  const int inRate = frame_->sample_rate > 0 ? frame_->sample_rate : sampleRate_;
  const int result = swr_alloc_set_opts2(&swr_, &outLayout, AV_SAMPLE_FMT_FLT, sampleRate_, &inLayout,
                                         static_cast<AVSampleFormat>(frame_->format), inRate, 0, nullptr);
  av_channel_layout_uninit(&inLayout);
  av_channel_layout_uninit(&outLayout);
  if (result < 0 || !swr_ || swr_init(swr_) < 0) {
    swr_free(&swr_);
    return false;
  }
  swrInFormat_ = frame_->format;
  swrInRate_ = inRate;
  swrInChannels_ = inChannels;
  return true;
}

bool FfmpegDecoder::convertFrame() {
  if (frame_->nb_samples <= 0 || !ensureResampler()) {
    av_frame_unref(frame_);
    return false;
  }
  if (discardUntil_ >= 0 && nextFrame_ < 0) {
    // The first frame after a seek tells where the decoder really is.
    const int64_t timestamp = frame_->best_effort_timestamp;
    nextFrame_ = timestamp != AV_NOPTS_VALUE ? frameIndexOf(timestamp) : discardUntil_;
  }
  const int capacity = swr_get_out_samples(swr_, frame_->nb_samples);
  pending_.resize(static_cast<size_t>(std::max(capacity, 0)) * channels_);
  auto* out = reinterpret_cast<uint8_t*>(pending_.data());
  const int converted = swr_convert(swr_, &out, capacity, const_cast<const uint8_t**>(frame_->extended_data),
                                    frame_->nb_samples);
  av_frame_unref(frame_);
  pending_.resize(static_cast<size_t>(std::max(converted, 0)) * channels_);
  return converted > 0;
}

bool FfmpegDecoder::seek(int64_t frame) {
  if (!format_ || frame < 0 || (lengthFrames_ >= 0 && frame > lengthFrames_)) return false;
  AVStream* stream = format_->streams[streamIndex_];
  const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  // Land early enough for the decoder to settle: an MPEG audio frame may take its data from the
  // frames before it (the bit reservoir), so the first frames after a jump decode to silence.
  int64_t preroll = stream->codecpar->seek_preroll;
  const int codecId = stream->codecpar->codec_id;
  if (codecId == AV_CODEC_ID_MP3 || codecId == AV_CODEC_ID_MP2 || codecId == AV_CODEC_ID_MP1)
    preroll = std::max<int64_t>(preroll, kMpegPrerollFrames);
  const int64_t timestamp = start + av_rescale_q(std::max<int64_t>(frame - preroll, 0),
                                                 AVRational{1, sampleRate_}, stream->time_base);
  if (avformat_seek_file(format_, streamIndex_, INT64_MIN, timestamp, timestamp, 0) < 0 &&
      av_seek_frame(format_, streamIndex_, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
    return false;
  avcodec_flush_buffers(codec_);
  if (input_) input_->markProgress();
  swr_free(&swr_);
  pending_.clear();
  pendingOffset_ = 0;
  sentEndOfStream_ = false;
  ended_ = false;
  consecutiveErrors_ = 0;
  discardUntil_ = frame;
  nextFrame_ = -1;  // learnt from the first decoded frame
  return true;
}
