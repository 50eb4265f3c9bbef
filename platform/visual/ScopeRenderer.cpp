#include "platform/visual/ScopeRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/visual/VisualColours.h"

namespace {

using VisualColours::kBlack;
using VisualColours::mix;

// The trace spans this many frames (about 23 ms at 44.1 kHz), fewer when fewer were played.
constexpr int kTraceFrames = 1024;
// Below this peak the sound counts as silence and no line is drawn.
constexpr float kSilence = 1.0e-3f;
// A full-scale sample reaches this part of the half height.
constexpr float kReach = 0.9f;

// Aqua on the left through lavender to rose on the right.
uint32_t columnColour(float fraction) {
  constexpr uint32_t kLeft = 0xFF3FE0D0u;
  constexpr uint32_t kMiddle = 0xFF9C8CFFu;
  constexpr uint32_t kRight = 0xFFFF6FA8u;
  return fraction < 0.5f ? mix(kLeft, kMiddle, fraction * 2.0f)
                         : mix(kMiddle, kRight, (fraction - 0.5f) * 2.0f);
}

}  // namespace

ScopeRenderer::ScopeRenderer(int width, int height) : width_(width), height_(height) { layout(); }

void ScopeRenderer::resize(int width, int height) {
  width_ = width;
  height_ = height;
  layout();
}

void ScopeRenderer::layout() {
  columns_.assign(width_, 0.0f);
  // The line thickens and its glow widens with the panel, so it reads at any size.
  lineRows_ = std::max(1, height_ / 270);
  glowRows_ = std::max(1, height_ / 90);
  lineColours_.resize(width_);
  glowColours_.resize(static_cast<size_t>(width_) * glowRows_);
  for (int x = 0; x < width_; ++x) {
    const uint32_t colour =
        columnColour(width_ > 1 ? static_cast<float>(x) / static_cast<float>(width_ - 1) : 0.0f);
    lineColours_[x] = colour;
    for (int d = 0; d < glowRows_; ++d) {
      const float fade = 1.0f - static_cast<float>(d + 1) / static_cast<float>(glowRows_ + 1);
      glowColours_[static_cast<size_t>(x) * glowRows_ + d] = mix(kBlack, colour, 0.45f * fade * fade);
    }
  }
}

bool ScopeRenderer::trace(const VisualSound& sound) {
  const int count = sound.frames ? sound.frameCount : 0;
  if (count < 2) return false;
  const int channels = std::max(1, sound.channels);
  mono_.resize(count);
  float peak = 0.0f;
  for (int i = 0; i < count; ++i) {
    const float* frame = sound.frames + static_cast<size_t>(i) * channels;
    float sum = 0.0f;
    for (int c = 0; c < channels; ++c) sum += frame[c];
    mono_[i] = sum / static_cast<float>(channels);
    peak = std::max(peak, std::abs(mono_[i]));
  }
  if (peak < kSilence) return false;

  const int span = std::min(kTraceFrames, count / 2);
  // The latest rising zero crossing that leaves a whole trace after it, so a steady tone stands still.
  int start = count - span;
  for (int i = count - span; i > 0; --i) {
    if (mono_[i - 1] < 0.0f && mono_[i] >= 0.0f) {
      start = i;
      break;
    }
  }
  const double step = static_cast<double>(span - 1) / std::max(1, width_ - 1);
  for (int x = 0; x < width_; ++x) {
    const double at = start + x * step;
    const int i = std::min(static_cast<int>(at), count - 2);
    const float t = static_cast<float>(at - i);
    columns_[x] = mono_[i] + (mono_[i + 1] - mono_[i]) * t;
  }
  return true;
}

void ScopeRenderer::paint(QImage& target) const {
  const float middle = static_cast<float>(height_ - 1) * 0.5f;
  const float reach = middle * kReach;
  auto rowOf = [&](float sample) {
    return std::clamp(static_cast<int>(std::lround(middle - std::clamp(sample, -1.0f, 1.0f) * reach)), 0,
                      height_ - 1);
  };
  const int stride = static_cast<int>(target.bytesPerLine() / 4);
  auto* pixels = reinterpret_cast<uint32_t*>(target.bits());
  int previous = rowOf(columns_[0]);
  for (int x = 0; x < width_; ++x) {
    const int row = rowOf(columns_[x]);
    // Each column joins its sample to the one before, so steep edges stay one line.
    const int top = std::min(row, previous) - lineRows_ / 2;
    const int bottom = std::max(row, previous) + (lineRows_ - 1) / 2;
    previous = row;
    uint32_t* column = pixels + x;
    const uint32_t* glow = glowColours_.data() + static_cast<size_t>(x) * glowRows_;
    for (int d = 0; d < glowRows_; ++d) {
      if (top - 1 - d >= 0) column[static_cast<size_t>(top - 1 - d) * stride] = glow[d];
      if (bottom + 1 + d < height_) column[static_cast<size_t>(bottom + 1 + d) * stride] = glow[d];
    }
    const uint32_t colour = lineColours_[x];
    for (int y = std::max(0, top); y <= std::min(height_ - 1, bottom); ++y)
      column[static_cast<size_t>(y) * stride] = colour;
  }
}

void ScopeRenderer::draw(const VisualSound& sound, QImage& target) {
  target.fill(kBlack);
  if (trace(sound)) paint(target);
}
