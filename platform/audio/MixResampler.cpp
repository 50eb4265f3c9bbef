#include "platform/audio/MixResampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "platform/audio/OutputBackend.h"

MixResampler::~MixResampler() { swr_free(&swr_); }

bool MixResampler::prepare(int inputRate, int inputChannels, int maxInputFrames) {
  inputRate_ = inputRate;
  inputChannels_ = inputChannels;
  maxInputFrames_ = maxInputFrames;
  swr_free(&swr_);
  if (inputRate == OutputBackend::kOutputRate && inputChannels <= 2) return true;
  AVChannelLayout in{};
  av_channel_layout_default(&in, inputChannels);
  AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
  const int result = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_FLT, OutputBackend::kOutputRate, &in,
                                         AV_SAMPLE_FMT_FLT, inputRate, 0, nullptr);
  av_channel_layout_uninit(&in);
  if (result < 0 || !swr_) return false;
  // A mono source sounds at full level on both sides, as on the direct path (libswresample's own
  // matrix would put it 3 dB down).
  if (inputChannels == 1) {
    const double bothSides[2] = {1.0, 1.0};
    swr_set_matrix(swr_, bothSides, 1);
  }
  if (swr_init(swr_) < 0) {
    swr_free(&swr_);
    return false;
  }
  // One conversion of the largest block grows libswresample's buffers now rather than on the
  // mixing thread; it leaves only silence in the filter history.
  std::vector<float> silence(static_cast<size_t>(maxInputFrames) * inputChannels, 0.0f);
  const int outCapacity = swr_get_out_samples(swr_, maxInputFrames) + 64;
  std::vector<float> sink(static_cast<size_t>(outCapacity) * 2);
  const auto* in8 = reinterpret_cast<const uint8_t*>(silence.data());
  auto* out8 = reinterpret_cast<uint8_t*>(sink.data());
  swr_convert(swr_, &out8, outCapacity, &in8, maxInputFrames);
  return true;
}

void MixResampler::reset() { prepare(inputRate_, inputChannels_, maxInputFrames_); }

int64_t MixResampler::delayInputFrames() const { return swr_ ? swr_get_delay(swr_, inputRate_) : 0; }

int MixResampler::inputFramesFor(int outputFrames) const {
  if (!swr_) return std::max(outputFrames, 1);
  const double frames = static_cast<double>(outputFrames) * inputRate_ / OutputBackend::kOutputRate;
  return std::clamp(static_cast<int>(std::ceil(frames)), 1, maxInputFrames_);
}

int MixResampler::convert(const float* input, int inputFrames, float* output, int maxOutputFrames) {
  if (!swr_) {
    const int frames = std::min(inputFrames, maxOutputFrames);
    if (inputChannels_ == 2) {
      std::copy(input, input + frames * 2, output);
    } else {
      for (int i = 0; i < frames; ++i) output[2 * i] = output[2 * i + 1] = input[i];
    }
    return frames;
  }
  const auto* in8 = reinterpret_cast<const uint8_t*>(input);
  auto* out8 = reinterpret_cast<uint8_t*>(output);
  // Never a null input: that would flush the filter as at the end of a stream.
  const int converted = swr_convert(swr_, &out8, maxOutputFrames, &in8, inputFrames);
  return std::max(converted, 0);
}
