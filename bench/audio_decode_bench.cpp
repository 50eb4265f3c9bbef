// Decoding speed of the audio library against FFmpeg's own decode loop, and the mixing cost of one
// playing stream with the ten equaliser bands and the reverb. Times are for one core (the process
// is pinned to one CPU); "x real time" is seconds of sound per second of work.
//
// Usage: audio_decode_bench [seconds of test sound, default 240]

#include <sched.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/NullOutputBackend.h"
#include "tests/platform/audio/support/AudioFixtures.h"

namespace {

double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

// FFmpeg alone: demux and decode every frame, no conversion. Returns seconds of work.
double ffmpegDecode(const QByteArray& path, int64_t* samples) {
  const auto start = std::chrono::steady_clock::now();
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.constData(), nullptr, nullptr) < 0) return -1.0;
  avformat_find_stream_info(format, nullptr);
  const AVCodec* decoder = nullptr;
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  AVCodecContext* codec = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(codec, format->streams[index]->codecpar);
  codec->thread_count = 1;
  avcodec_open2(codec, decoder, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  *samples = 0;
  bool draining = false;
  while (true) {
    const int received = avcodec_receive_frame(codec, frame);
    if (received == 0) {
      *samples += frame->nb_samples;
      av_frame_unref(frame);
      continue;
    }
    if (received == AVERROR_EOF || draining) break;
    if (av_read_frame(format, packet) < 0) {
      avcodec_send_packet(codec, nullptr);
      draining = true;
      continue;
    }
    if (packet->stream_index == index) avcodec_send_packet(codec, packet);
    av_packet_unref(packet);
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The library: a decode-only channel read in the engine's 40000-byte blocks as 16-bit samples.
double libraryDecode(const QString& path, int64_t* samples) {
  const auto start = std::chrono::steady_clock::now();
  const AudioHandle channel = AudioLibrary::createFileStream(path, AudioFlags::kDecodeOnly);
  if (channel == 0) return -1.0;
  std::vector<int16_t> block(20000);
  *samples = 0;
  while (true) {
    const int64_t got = AudioLibrary::readDecoded(channel, block.data(), 40000);
    if (got <= 0) break;
    *samples += got / 4;
  }
  AudioLibrary::freeChannel(channel);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// CPU share of one core that mixing one playing stream with ten bands and the reverb takes.
double mixingLoad(const QString& wavPath, double seconds) {
  AudioLibrary::setNullDeviceVirtualClock(true);
  AudioLibrary::init(1);
  NullOutputBackend* output = AudioLibrary::nullOutput(1);
  const AudioHandle channel = AudioLibrary::createFileStream(wavPath, 0);
  const float centres[] = {80, 170, 310, 600, 1000, 3000, 6000, 12000, 14000, 16000};
  for (int band = 0; band < 10; ++band) {
    const AudioHandle fx = AudioLibrary::setFx(channel, AudioFxType::ParametricEq, 11 + band);
    AudioLibrary::fxSetParameters(fx, ParametricEqParameters{centres[band], 18.0f, band % 2 ? 4.0f : -4.0f});
  }
  const AudioHandle reverb = AudioLibrary::setFx(channel, AudioFxType::Reverb, 10);
  AudioLibrary::fxSetParameters(reverb, ReverbParameters{0.0f, -13.86f, 1000.0f, 0.001f});
  AudioLibrary::play(channel);
  output->advance(1000.0);  // warm up
  const double before = cpuSeconds();
  output->advance(seconds * 1000.0);
  const double used = cpuSeconds() - before;
  AudioLibrary::shutdown();
  return used / seconds * 100.0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  qputenv("QORVANE_AUDIO", "null");
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(0, &one);
  sched_setaffinity(0, sizeof one, &one);
  av_log_set_level(AV_LOG_QUIET);

  const double seconds = argc > 1 ? std::atof(argv[1]) : 240.0;
  QTemporaryDir folder;
  AudioFixtures::Tone tone;
  tone.seconds = seconds;
  tone.frequency = 997.0;
  std::printf("Encoding %.0f s of test sound...\n", seconds);
  const QString mp3 = AudioFixtures::writeTone(folder.path(), "long", AudioFixtures::Format::Mp3, tone);
  tone.seconds = 20.0;
  const QString wav = AudioFixtures::writeTone(folder.path(), "mix", AudioFixtures::Format::Wav, tone);
  if (mp3.isEmpty() || wav.isEmpty()) return 1;

  double bestFfmpeg = 1e9, bestLibrary = 1e9;
  int64_t ffmpegSamples = 0, librarySamples = 0;
  for (int run = 0; run < 3; ++run) {
    bestFfmpeg = std::min(bestFfmpeg, ffmpegDecode(mp3.toUtf8(), &ffmpegSamples));
    bestLibrary = std::min(bestLibrary, libraryDecode(mp3, &librarySamples));
  }
  std::printf("MP3 %.0f s, 128 kbit/s, 44.1 kHz stereo, one core, best of 3:\n", seconds);
  std::printf("  FFmpeg decode loop (floor):   %7.3f s  %7.0f x real time  (%lld frames)\n", bestFfmpeg,
              seconds / bestFfmpeg, static_cast<long long>(ffmpegSamples));
  std::printf("  decode-only channel, 16-bit:  %7.3f s  %7.0f x real time  (%lld frames)\n", bestLibrary,
              seconds / bestLibrary, static_cast<long long>(librarySamples));
  std::printf("Mixing one stream with ten equaliser bands and the reverb: %.3f %% of one core\n",
              mixingLoad(wav, 15.0));
  AudioLibrary::shutdown();
  return 0;
}
