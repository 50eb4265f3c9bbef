// Cost of the per-channel sound processing, as a share of one core: each iteration processes one
// second of 44.1 kHz stereo audio in 10 ms blocks, the way the mixer hands them over, so the
// "core_%" counter reads directly as the load one playing stream puts on a core.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/dsp/NormalizerGain.h"
#include "platform/audio/dsp/ParametricEqBand.h"
#include "platform/audio/dsp/Reverb.h"
#include "platform/audio/dsp/SpectrumFft.h"
#include "platform/audio/dsp/TempoPitchProcessor.h"

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBlockFrames = 441;  // 10 ms

std::vector<float> noiseBlock() {
  std::vector<float> samples(static_cast<size_t>(kBlockFrames) * kChannels);
  uint32_t seed = 1;
  for (float& sample : samples) {
    seed = seed * 1664525u + 1013904223u;
    sample = 0.25f * (static_cast<float>(seed) / 2147483648.0f - 1.0f);
  }
  return samples;
}

// Runs `second` (one second of audio) per iteration and reports its wall time as a share of a core.
template <typename ProcessOneSecond>
void measureCoreShare(benchmark::State& state, ProcessOneSecond second) {
  std::chrono::duration<double> spent{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    second();
    spent += std::chrono::steady_clock::now() - start;
  }
  state.counters["core_%"] = 100.0 * spent.count() / static_cast<double>(state.iterations());
}

std::vector<std::unique_ptr<ChannelEffect>> engineChain(bool bands, bool reverb, bool normalizer) {
  // The engine's set: ten bands of 18 semitones, the reverb at a middle setting, the normaliser last.
  constexpr std::array<float, 10> kCenters = {80, 170, 310, 600, 1000, 3000, 6000, 12000, 14000, 16000};
  std::vector<std::unique_ptr<ChannelEffect>> chain;
  if (reverb) {
    auto effect = std::make_unique<Reverb>();
    effect->prepare(kChannels, kRate);
    effect->setParameters({0.0f, -13.86f, 1000.0f, 0.001f});
    chain.push_back(std::move(effect));
  }
  if (bands) {
    for (size_t i = 0; i < kCenters.size(); ++i) {
      auto band = std::make_unique<ParametricEqBand>();
      band->prepare(kChannels, kRate);
      band->setParameters({kCenters[i], 18.0f, static_cast<float>(i % 2 ? 4 : -4)});
      chain.push_back(std::move(band));
    }
  }
  if (normalizer) chain.push_back(std::make_unique<NormalizerGain>(27852.8f, 16000));
  return chain;
}

void runChain(benchmark::State& state, bool bands, bool reverb, bool normalizer) {
  auto chain = engineChain(bands, reverb, normalizer);
  const std::vector<float> source = noiseBlock();
  std::vector<float> block(source.size());
  measureCoreShare(state, [&] {
    for (int b = 0; b < kRate / kBlockFrames; ++b) {
      block = source;
      for (auto& effect : chain) effect->process(block.data(), kBlockFrames, kChannels, kRate);
      benchmark::DoNotOptimize(block.data());
    }
  });
}

void BM_TenBandsAndReverb(benchmark::State& state) { runChain(state, true, true, false); }
void BM_TenBandsReverbAndNormalizer(benchmark::State& state) { runChain(state, true, true, true); }
void BM_TenBands(benchmark::State& state) { runChain(state, true, false, false); }
void BM_Reverb(benchmark::State& state) { runChain(state, false, true, false); }
void BM_Normalizer(benchmark::State& state) { runChain(state, false, false, true); }

void BM_PitchShift(benchmark::State& state) {
  TempoPitchProcessor processor(kRate, kChannels);
  processor.setPitchSemitones(2.0f);
  const std::vector<float> source = noiseBlock();
  std::vector<float> out(source.size());
  measureCoreShare(state, [&] {
    for (int b = 0; b < kRate / kBlockFrames; ++b) {
      processor.put(source.data(), kBlockFrames);
      while (processor.receive(out.data(), kBlockFrames) > 0) benchmark::DoNotOptimize(out.data());
    }
  });
}

// The spectrum is read once per 60 ms visualisation frame: time per analysis.
void BM_Spectrum4096(benchmark::State& state) {
  SpectrumFft fft;
  std::vector<float> frames(static_cast<size_t>(SpectrumFft::kSize) * kChannels);
  const std::vector<float> source = noiseBlock();
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = source[i % source.size()];
  std::vector<float> magnitudes(SpectrumFft::kBinCount);
  for (auto _ : state) {
    fft.magnitudes(frames.data(), kChannels, magnitudes.data());
    benchmark::DoNotOptimize(magnitudes.data());
  }
}

}  // namespace

BENCHMARK(BM_TenBandsAndReverb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenBandsReverbAndNormalizer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenBands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reverb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Normalizer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PitchShift)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spectrum4096)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
