/*
 * Synthesises a short video file from a Video description, with no input media. write() makes the
 * container, opens an MPEG-4 encoder and, for a tone, an MP2 one, writes the header, then paints
 * pictures and computes sine samples in time order. One reused frame carries both kinds to
 * drain(), which moves the resulting packets into the muxer. Both streams have to exist before the
 * header, and both encoders are flushed before the trailer. Any failed step returns an empty path
 * and leaves the cleanup to the Encoding destructor.
 */
#include "tests/platform/video/support/VideoFixtures.h"

#include <QDir>
#include <cmath>
#include <cstdio>
#include <functional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

namespace VideoFixtures {
namespace {

// Frees every FFmpeg object of one encoding run whatever step failed.
struct Encoding {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  SwsContext* sws = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  // The streams are not freed here because they belong to the format context. That context does
  // not close its file, so pb is closed first, while it can still be reached. The FFmpeg free
  // functions accept null, so a half-built run is fine.
  ~Encoding() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(sws);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

// Sends one frame and writes out each packet that is ready. EAGAIN means the encoder wants more
// input; a null frame starts the flush, which ends in AVERROR_EOF. Both count as success.
bool drain(Encoding& e, AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
  if (avcodec_send_frame(codec, frame) < 0) return false;
  while (true) {
    const int result = avcodec_receive_packet(codec, e.packet);
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
    if (result < 0) return false;
    // The muxer may have replaced the stream's time base when the header was written. Matroska
    // counts milliseconds, so picture 3 at 1/25 s becomes 120.
    av_packet_rescale_ts(e.packet, codec->time_base, stream->time_base);
    e.packet->stream_index = stream->index;
    if (av_interleaved_write_frame(e.format, e.packet) < 0) return false;
  }
}

// Returns an opened encoder owned by the caller, or null. The new stream stays with the format
// context even on failure.
AVCodecContext* openEncoder(Encoding& e, const char* name, AVStream** stream,
                            const std::function<void(AVCodecContext*)>& configure) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(name);
  if (!encoder) {
    std::fprintf(stderr, "VideoFixtures: encoder %s is missing\n", name);
    return nullptr;
  }
  AVCodecContext* codec = avcodec_alloc_context3(encoder);
  configure(codec);
  // Has to be set before avcodec_open2, which is when the encoder produces its global header; the
  // parameters copied afterwards carry it to the stream.
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  *stream = avformat_new_stream(e.format, nullptr);
  if (avcodec_open2(codec, encoder, nullptr) < 0 ||
      avcodec_parameters_from_context((*stream)->codecpar, codec) < 0) {
    avcodec_free_context(&codec);
    return nullptr;
  }
  (*stream)->time_base = codec->time_base;
  return codec;
}

void paintPicture(const Video& video, int index, std::vector<uint8_t>* rgb) {
  const double time = double(index) / video.framesPerSecond;
  // At 25 pictures a second and 0.5 s per colour, picture 12 (0.48 s) is still colour 0 and
  // picture 13 (0.52 s) is colour 1. The 1e-9 keeps a quotient just under a whole number from
  // falling back a colour, and the minimum holds a rounded-up last picture on the last colour.
  const size_t colour = std::min(video.colours.size() - 1, size_t(time / video.secondsPerColour + 1e-9));
  for (int y = 0; y < video.height; ++y)
    for (int x = 0; x < video.width; ++x) {
      uint8_t* pixel = rgb->data() + (size_t(y) * video.width + x) * 3;
      if (video.movingPattern) {
        // The casts wrap at 256, so the gradient repeats instead of saturating.
        pixel[0] = uint8_t(x + index * 3);
        pixel[1] = uint8_t(y + index * 5);
        pixel[2] = uint8_t((x ^ y) + index);
      } else {
        const QColor& c = video.colours[colour];
        pixel[0] = uint8_t(c.red());
        pixel[1] = uint8_t(c.green());
        pixel[2] = uint8_t(c.blue());
      }
    }
}

bool writeVideoFrame(Encoding& e, const Video& video, int index, std::vector<uint8_t>* rgb) {
  paintPicture(video, index, rgb);
  // The encoder may still hold the previous buffer, so each frame gets a new one. Format and size
  // must be set before av_frame_get_buffer.
  av_frame_unref(e.frame);
  e.frame->format = e.video->pix_fmt;
  e.frame->width = video.width;
  e.frame->height = video.height;
  if (av_frame_get_buffer(e.frame, 0) < 0) return false;
  const uint8_t* planes[] = {rgb->data()};
  const int strides[] = {video.width * 3};
  sws_scale(e.sws, planes, strides, 0, video.height, e.frame->data, e.frame->linesize);
  e.frame->pts = index;
  return drain(e, e.video, e.videoStream, e.frame);
}

bool writeAudioFrame(Encoding& e, const Video& video, int64_t start, int64_t total) {
  // Only the last block may be shorter than frame_size.
  const int count = int(std::min<int64_t>(e.audio->frame_size, total - start));
  av_frame_unref(e.frame);
  e.frame->format = e.audio->sample_fmt;
  e.frame->nb_samples = count;
  e.frame->sample_rate = video.sampleRate;
  av_channel_layout_copy(&e.frame->ch_layout, &e.audio->ch_layout);
  if (av_frame_get_buffer(e.frame, 0) < 0) return false;
  auto* samples = reinterpret_cast<int16_t*>(e.frame->data[0]);
  for (int i = 0; i < count; ++i) {
    // The phase comes from the absolute sample number, so the sine runs on without a click between
    // blocks.
    const double phase = 2.0 * M_PI * video.toneFrequency * double(start + i) / video.sampleRate;
    const auto value = int16_t(std::lrint(video.toneAmplitude * 32767.0 * std::sin(phase)));
    samples[2 * i] = value;
    samples[2 * i + 1] = value;
  }
  e.frame->pts = start;
  return drain(e, e.audio, e.audioStream, e.frame);
}

}  // namespace

QString write(const QString& folder, const QString& fileName, const Video& video) {
  const QString path = QDir(folder).filePath(fileName);
  const QByteArray path8 = path.toUtf8();
  Encoding e;
  if (avformat_alloc_output_context2(&e.format, nullptr, nullptr, path8.constData()) < 0) return {};
  e.video = openEncoder(e, "mpeg4", &e.videoStream, [&](AVCodecContext* codec) {
    codec->width = video.width;
    codec->height = video.height;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->time_base = AVRational{1, video.framesPerSecond};
    codec->framerate = AVRational{video.framesPerSecond, 1};
    codec->gop_size = 12;
    codec->max_b_frames = 0;
    // Fine quantising keeps solid colours true.
    codec->flags |= AV_CODEC_FLAG_QSCALE;
    // Quantiser 2 on a scale where lower is finer, converted to the lambda units global_quality
    // takes.
    codec->global_quality = FF_QP2LAMBDA * 2;
  });
  if (!e.video) return {};
  const bool tone = video.toneFrequency > 0.0;
  if (tone) {
    e.audio = openEncoder(e, "mp2", &e.audioStream, [&](AVCodecContext* codec) {
      codec->sample_rate = video.sampleRate;
      codec->sample_fmt = AV_SAMPLE_FMT_S16;
      av_channel_layout_default(&codec->ch_layout, 2);
      codec->bit_rate = 192000;
      codec->time_base = AVRational{1, video.sampleRate};
    });
    if (!e.audio) return {};
  }
  if (avio_open(&e.format->pb, path8.constData(), AVIO_FLAG_WRITE) < 0) return {};
  if (avformat_write_header(e.format, nullptr) < 0) return {};
  e.sws = sws_getContext(video.width, video.height, AV_PIX_FMT_RGB24, video.width, video.height,
                         AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (!e.sws || !e.frame || !e.packet) return {};

  std::vector<uint8_t> rgb(size_t(video.width) * video.height * 3);
  // The defaults give 4 x 0.5 = 2 s, hence 50 pictures and 88200 samples.
  const int pictures = int(std::lround(video.seconds() * video.framesPerSecond));
  const int64_t samples = tone ? std::llround(video.seconds() * video.sampleRate) : 0;
  int picture = 0;
  int64_t sample = 0;
  // In time order, so the muxer interleaves closely.
  while (picture < pictures || sample < samples) {
    // A finished stream gets a time beyond any real one, so the other runs to its end.
    const double pictureTime = picture < pictures ? double(picture) / video.framesPerSecond : 1e9;
    const double soundTime = sample < samples ? double(sample) / video.sampleRate : 1e9;
    // Ties go to the picture. With 1152-sample blocks the order starts picture 0, sound at 0 and
    // 0.026 s, then picture 1 at 0.04 s.
    if (pictureTime <= soundTime) {
      if (!writeVideoFrame(e, video, picture++, &rgb)) return {};
    } else {
      if (!writeAudioFrame(e, video, sample, samples)) return {};
      sample += e.audio->frame_size;
    }
  }
  if (!drain(e, e.video, e.videoStream, nullptr)) return {};
  if (tone && !drain(e, e.audio, e.audioStream, nullptr)) return {};
  if (av_write_trailer(e.format) < 0) return {};
  return path;
}

}  // namespace VideoFixtures
