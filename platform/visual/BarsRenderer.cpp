#include "platform/visual/BarsRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/visual/VisualColours.h"

namespace {

using VisualColours::kBlack;
using VisualColours::mix;

// Bars are about this wide with their gap; a narrow panel gets fewer of them.
constexpr int kBarPitch = 20;
constexpr int kMostBars = 128;
// Bands run from about 21 Hz (bin 2 at 44.1 kHz) to the top of the spectrum.
constexpr int kLowestBin = 2;
constexpr int kBins = 2048;
// Levels in dB over this range fill the height; quieter is nothing.
constexpr float kFloorDb = -70.0f;
// How far a bar and its cap fall each frame, as parts of the height.
constexpr float kBarFall = 0.035f;
constexpr float kPeakFall = 0.012f;
constexpr int kPeakHoldFrames = 12;

constexpr uint32_t kCapColour = 0xFFFFF1DCu;

// Teal at the foot, amber through the middle, coral at the top.
uint32_t heightColour(float fraction) {
  constexpr uint32_t kFoot = 0xFF16A89Au;
  constexpr uint32_t kMiddle = 0xFFF2B84Bu;
  constexpr uint32_t kTop = 0xFFF0545Cu;
  return fraction < 0.55f ? mix(kFoot, kMiddle, fraction / 0.55f)
                          : mix(kMiddle, kTop, (fraction - 0.55f) / 0.45f);
}

float levelOf(float magnitude) {
  if (magnitude <= 0.0f) return 0.0f;
  const float db = 20.0f * std::log10(magnitude);
  return std::clamp((db - kFloorDb) / -kFloorDb, 0.0f, 1.0f);
}

}  // namespace

BarsRenderer::BarsRenderer(int width, int height) : width_(width), height_(height) { layout(); }

void BarsRenderer::resize(int width, int height) {
  width_ = width;
  height_ = height;
  layout();
}

void BarsRenderer::layout() {
  const int count = std::clamp(width_ / kBarPitch, 1, kMostBars);
  bars_.assign(count, Bar{});
  // A gap of a fifth of the pitch keeps the bars apart once there is room for one.
  const double pitch = static_cast<double>(width_) / count;
  const int gap = pitch >= 3.0 ? std::max(1, static_cast<int>(pitch / 5.0)) : 0;
  const double ratio = std::pow(static_cast<double>(kBins) / kLowestBin, 1.0 / count);
  int bin = kLowestBin;
  for (int i = 0; i < count; ++i) {
    Bar& bar = bars_[i];
    bar.left = static_cast<int>(std::lround(i * pitch)) + gap / 2;
    bar.right = std::max(bar.left + 1, static_cast<int>(std::lround((i + 1) * pitch)) - (gap - gap / 2));
    bar.right = std::min(bar.right, width_);
    // Each band at least one bin wide, so the bass bars do not all repeat one bin.
    bar.firstBin = std::min(bin, kBins - 1);
    const int logEnd = static_cast<int>(std::lround(kLowestBin * std::pow(ratio, i + 1)));
    bar.endBin = std::clamp(std::max(logEnd, bar.firstBin + 1), bar.firstBin + 1, kBins);
    bin = bar.endBin;
  }
  rowColours_.resize(height_);
  for (int y = 0; y < height_; ++y) {
    const float fraction =
        height_ > 1 ? static_cast<float>(height_ - 1 - y) / static_cast<float>(height_ - 1) : 0.0f;
    rowColours_[y] = heightColour(fraction);
  }
}

void BarsRenderer::update(const float* magnitudes) {
  for (Bar& bar : bars_) {
    float loudest = 0.0f;
    for (int bin = bar.firstBin; bin < bar.endBin; ++bin) loudest = std::max(loudest, magnitudes[bin]);
    const float level = levelOf(loudest);
    // A bar rises at once and falls back slowly, so short sounds stay visible.
    bar.level = std::max(level, bar.level - kBarFall);
    if (bar.level >= bar.peak) {
      bar.peak = bar.level;
      bar.peakHold = kPeakHoldFrames;
    } else if (bar.peakHold > 0) {
      --bar.peakHold;
    } else {
      bar.peak = std::max(bar.level, bar.peak - kPeakFall);
    }
  }
}

void BarsRenderer::paint(QImage& target) const {
  target.fill(kBlack);
  const int capHeight = std::max(1, height_ / 120);
  std::vector<int> tops(bars_.size());
  std::vector<int> capTops(bars_.size());
  for (size_t i = 0; i < bars_.size(); ++i) {
    tops[i] = height_ - static_cast<int>(std::lround(bars_[i].level * height_));
    // A cap only shows above a bar that sounds.
    capTops[i] =
        bars_[i].peak > 0.0f
            ? std::max(0, height_ - static_cast<int>(std::lround(bars_[i].peak * height_)) - capHeight)
            : height_;
  }
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(target.scanLine(y));
    const uint32_t colour = rowColours_[y];
    for (size_t i = 0; i < bars_.size(); ++i) {
      const Bar& bar = bars_[i];
      if (y >= tops[i])
        std::fill(row + bar.left, row + bar.right, colour);
      else if (y >= capTops[i] && y < capTops[i] + capHeight)
        std::fill(row + bar.left, row + bar.right, kCapColour);
    }
  }
}

void BarsRenderer::draw(const VisualSound& sound, QImage& target) {
  update(sound.magnitudes);
  paint(target);
}
