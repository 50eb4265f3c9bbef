/*
 * Makes the sound files and sample buffers that tests play: encoded tones, a tracker module built
 * byte by byte, and raw bytes written as given. One sine generator feeds both the encoder and the
 * 16-bit buffer. Encoding runs from float samples through the resampler into the encoder's sample
 * format, then packet by packet into the container that the file extension selects. The FFmpeg
 * objects of a run sit in one struct whose destructor releases them, so a failed step can simply
 * return an empty path.
 */
#include "tests/platform/audio/support/AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace AudioFixtures {
namespace {

const char* encoderName(Format format) {
  // The name picks one exact encoder, where a codec id would leave the choice to FFmpeg. A new
  // format needs a case both here and in extension().
  switch (format) {
    case Format::Wav:
      return "pcm_s16le";
    case Format::Flac:
      return "flac";
    case Format::Mp3:
      return "libmp3lame";
    case Format::Ogg:
      return "libvorbis";
    case Format::Wma:
      return "wmav2";
  }
  return "";
}

std::vector<float> sineFloat(const Tone& tone) {
  // Rounded to whole frames: 3 s at 44100 Hz give 132300 frames, which is 264600 interleaved
  // floats in stereo.
  const int64_t frames = std::llround(tone.seconds * tone.sampleRate);
  std::vector<float> samples(static_cast<size_t>(frames * tone.channels));
  for (int64_t i = 0; i < frames; ++i) {
    const float value =
        static_cast<float>(tone.amplitude * std::sin(2.0 * M_PI * tone.frequency * i / tone.sampleRate));
    for (int c = 0; c < tone.channels; ++c) samples[i * tone.channels + c] = value;
  }
  return samples;
}

// Frees every FFmpeg object of one encoding run whatever step failed.
struct Encoding {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* swr = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~Encoding() {
    // These functions accept null, so a run that stopped halfway needs no checks. The output file
    // is closed separately because avformat_free_context does not close it.
    av_packet_free(&packet);
    av_frame_free(&frame);
    swr_free(&swr);
    avcodec_free_context(&codec);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

// Sends one frame and writes the packets that are ready. A null frame marks the end of input, so
// the encoder gives up what it still holds. EAGAIN means it wants more input and EOF that it is
// empty; both end the loop normally.
bool drain(Encoding& e, AVStream* stream, AVFrame* frame) {
  if (avcodec_send_frame(e.codec, frame) < 0) return false;
  while (true) {
    const int result = avcodec_receive_packet(e.codec, e.packet);
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
    if (result < 0) return false;
    // Writing the header may change the stream's time base, so timestamps counted in samples are
    // converted here.
    av_packet_rescale_ts(e.packet, e.codec->time_base, stream->time_base);
    e.packet->stream_index = stream->index;
    if (av_interleaved_write_frame(e.format, e.packet) < 0) return false;
  }
}

}  // namespace

QString extension(Format format) {
  switch (format) {
    case Format::Wav:
      return QStringLiteral("wav");
    case Format::Flac:
      return QStringLiteral("flac");
    case Format::Mp3:
      return QStringLiteral("mp3");
    case Format::Ogg:
      return QStringLiteral("ogg");
    case Format::Wma:
      return QStringLiteral("wma");
  }
  return {};
}

QString writeTone(const QString& folder, const QString& baseName, Format format, const Tone& tone) {
  const QString path = QDir(folder).filePath(baseName + "." + extension(format));
  const QByteArray path8 = path.toUtf8();
  const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName(format));
  if (!encoder) {
    std::fprintf(stderr, "AudioFixtures: encoder %s is missing\n", encoderName(format));
    return {};
  }
  Encoding e;
  if (avformat_alloc_output_context2(&e.format, nullptr, nullptr, path8.constData()) < 0) return {};
  AVStream* stream = avformat_new_stream(e.format, nullptr);
  e.codec = avcodec_alloc_context3(encoder);
  e.codec->sample_rate = tone.sampleRate;
  av_channel_layout_default(&e.codec->ch_layout, tone.channels);
  e.codec->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
  e.codec->time_base = AVRational{1, tone.sampleRate};
  if (format == Format::Mp3 || format == Format::Ogg || format == Format::Wma)
    e.codec->bit_rate = tone.bitRate;
  // Has to be set before the encoder opens, because the codec headers are made then. The stream
  // parameters are copied after opening for the same reason.
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(e.codec, encoder, nullptr) < 0) return {};
  avcodec_parameters_from_context(stream->codecpar, e.codec);
  stream->time_base = e.codec->time_base;
  // Muxers differ in whether they store the container's or the stream's tags, so both get them,
  // ahead of the header.
  for (const auto& [key, value] : tone.tags) {
    av_dict_set(&e.format->metadata, key.constData(), value.constData(), 0);
    av_dict_set(&stream->metadata, key.constData(), value.constData(), 0);
  }
  if (avio_open(&e.format->pb, path8.constData(), AVIO_FLAG_WRITE) < 0) return {};
  if (avformat_write_header(e.format, nullptr) < 0) return {};

  AVChannelLayout inLayout;
  av_channel_layout_default(&inLayout, tone.channels);
  swr_alloc_set_opts2(&e.swr, &e.codec->ch_layout, e.codec->sample_fmt, tone.sampleRate, &inLayout,
                      AV_SAMPLE_FMT_FLT, tone.sampleRate, 0, nullptr);
  if (!e.swr || swr_init(e.swr) < 0) return {};

  const std::vector<float> samples = sineFloat(tone);
  const int64_t frames = static_cast<int64_t>(samples.size()) / tone.channels;
  // PCM reports a frame size of 0 and gets blocks of 1024: 132300 frames make 129 full blocks and
  // a last one of 204.
  const int frameSize = e.codec->frame_size > 0 ? e.codec->frame_size : 1024;
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  for (int64_t start = 0; start < frames; start += frameSize) {
    const int count = static_cast<int>(std::min<int64_t>(frameSize, frames - start));
    // The encoder may still hold the previous buffer, so each round allocates a new one. Unref
    // also resets the fields, and av_frame_get_buffer needs format, sample count and layout set
    // first.
    av_frame_unref(e.frame);
    e.frame->nb_samples = count;
    e.frame->format = e.codec->sample_fmt;
    e.frame->sample_rate = tone.sampleRate;
    av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout);
    if (av_frame_get_buffer(e.frame, 0) < 0) return {};
    const uint8_t* in[] = {reinterpret_cast<const uint8_t*>(samples.data() + start * tone.channels)};
    if (swr_convert(e.swr, e.frame->data, count, in, count) != count) return {};
    e.frame->pts = start;
    if (!drain(e, stream, e.frame)) return {};
  }
  // Without this flush, samples still inside the encoder would be absent from the file.
  if (!drain(e, stream, nullptr)) return {};
  if (av_write_trailer(e.format) < 0) return {};
  return path;
}

QString writeTrackerModule(const QString& folder, const QString& fileName) {
  // 20 bytes of title, 31 sample headers of 30 bytes, song data from 950 and the tag at 1080 make
  // 1084. With the 1024-byte pattern and 64 bytes of sample the file has 2172 bytes.
  QByteArray module(1084, '\0');
  module.replace(0, 4, "test");
  // Sample 1: 32 words (64 bytes), full volume, looped whole.
  char* sample = module.data() + 20;
  std::memcpy(sample, "square", 6);
  sample[22] = 0;
  sample[23] = 32;
  sample[25] = 64;
  sample[28] = 0;
  sample[29] = 32;
  for (int i = 1; i < 31; ++i) module[20 + i * 30 + 29] = 1;  // unused samples: no loop
  module[950] = 1;                                            // one position in the song
  module[951] = 127;
  module[952] = 0;  // playing pattern 0
  module.replace(1080, 4, "M.K.");
  QByteArray pattern(64 * 4 * 4, '\0');
  // Row 0, channel 0: sample 1 at period 428 (C-2).
  pattern[0] = static_cast<char>(0x00 | (428 >> 8));
  // 428 is 0x1AC: the 1 went into the byte before, 0xAC goes here.
  pattern[1] = static_cast<char>(428 & 0xFF);
  pattern[2] = static_cast<char>(0x10);
  module += pattern;
  // Signed 8-bit samples, half of them high and half low, so the loop is one period of the square
  // wave.
  for (int i = 0; i < 64; ++i) module += static_cast<char>(i < 32 ? 100 : -100);
  return writeBytes(folder, fileName, module);
}

QString writeBytes(const QString& folder, const QString& fileName, const QByteArray& bytes) {
  const QString path = QDir(folder).filePath(fileName);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(bytes);
  return path;
}

std::vector<int16_t> sineInt16(const Tone& tone) {
  const std::vector<float> samples = sineFloat(tone);
  std::vector<int16_t> result(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    result[i] = static_cast<int16_t>(std::lrint(samples[i] * 32767.0f));
  return result;
}

}  // namespace AudioFixtures
