#include "controls/TQuivSpectrumPanel.h"

#include <QScopeGuard>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "controls/SpectrumBands.h"
#include "platform/log/Log.h"

TQuivSpectrumPanel::TQuivSpectrumPanel(QWidget* parent) : TQuivTransparentPanel(parent) {}

TQuivSpectrumPanel::~TQuivSpectrumPanel() = default;

void TQuivSpectrumPanel::SetBands(int value) {
  bands_ = value;
  layoutPending_ = true;
}

void TQuivSpectrumPanel::DrawSpectrum(int count, float* values) {
  if (busy_) return;
  busy_ = true;
  const auto notBusy = qScopeGuard([this] { busy_ = false; });
  // No bands, no layout: there is nothing to divide the width by.
  if (bands_ < 1) return;

  // The area is the bands' whole-pixel width, so every band is equally wide; it is laid out on the
  // first frame and again whenever the width or the band count no longer fits it.
  const int bandWidth = width() / bands_;
  if (layoutPending_ || bands_ * bandWidth != areaWidth_) {
    areaWidth_ = bands_ * bandWidth;
    areaHeight_ = height();
    bars_.assign(size_t(std::max(areaWidth_, 0)) * size_t(std::max(areaHeight_, 0)), 0);
    peaks_.clear();
    lastValues_.clear();
    layoutPending_ = false;
    return;
  }

  try {
    if (peaks_.size() != size_t(bands_)) peaks_.assign(bands_, 0);
    // A player without a sound analysis hands no buffer: that frame is logged, not drawn.
    if (!values) throw std::invalid_argument("no values to draw");
    const int valid = std::clamp(count, 0, SpectrumBands::kValues);
    // Silence over bars and peaks already at rest: the frame on show stays (the idle tick's case).
    if (valid == 0 && !falling_ && !lastValues_.empty() &&
        std::all_of(lastValues_.begin(), lastValues_.end(), [](float v) { return v == 0.0f; })) {
      return;
    }
    std::fill(values + valid, values + SpectrumBands::kValues, 0.0f);

    std::vector<int> heights;
    const int lastIndexRead = SpectrumBands::Heights(values, bands_, areaHeight_, heights);
    if (!FrameChanged(values, lastIndexRead)) return;

    DrawBands(heights);
    ++drawCount_;
    update();
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("QuivSpectrumPanel: DrawSpectrum failed: %1").arg(QString::fromUtf8(e.what())));
  }
}

bool TQuivSpectrumPanel::FrameChanged(const float* values, int lastIndexRead) {
  // Only the values some band reads can change the picture.
  const float* end = values + std::max(lastIndexRead + 1, 0);
  if (!falling_ && lastValues_.size() == size_t(end - values) &&
      std::equal(values, end, lastValues_.begin())) {
    return false;
  }
  lastValues_.assign(values, end);
  return true;
}

void TQuivSpectrumPanel::Fill(long long offset, long long length, uint8_t value) {
  const long long size = static_cast<long long>(bars_.size());
  const long long first = std::max(offset, 0LL);
  const long long last = std::min(offset + length, size);
  if (first < last) std::fill(bars_.begin() + first, bars_.begin() + last, value);
}

void TQuivSpectrumPanel::DrawBands(const std::vector<int>& heights) {
  std::fill(bars_.begin(), bars_.end(), 0);
  const long long w = areaWidth_;
  const float bandWidth = float(areaWidth_) / float(bands_);
  const auto lineLength = static_cast<long long>(bandWidth - 1);
  bool falling = false;
  for (int i = 0; i < bands_ && i < int(heights.size()); ++i) {
    const int y = heights[i];
    const auto lineStart = static_cast<long long>(float(i) * bandWidth + 1);
    // A peak above the bar sinks one row a frame; one the bar reaches rides on top of it.
    if (y == -1 || y < peaks_[i]) {
      if (lineStart < w) Fill(peaks_[i] * w + lineStart, lineLength, 255);
      if (peaks_[i] > 0) --peaks_[i];
    } else {
      peaks_[i] = y;
    }
    if (peaks_[i] > 0) falling = true;
    if (coloredSpectrums_ && y >= 0 && lineStart < w) Fill(y * w + lineStart, lineLength, 255);
    for (int row = y - 1; row >= 0; --row) {
      const auto c = static_cast<long long>(float(row * w) + float(i) * bandWidth);
      if (coloredSpectrums_) {
        Fill(c + 1, 1, 255);
        Fill(static_cast<long long>(float(c) + bandWidth - 1), 1, 255);
        if (row % 2 == 0) {
          Fill(c + 2, static_cast<long long>(bandWidth - 3), uint8_t(row * 255 / areaHeight_ + 1));
        }
      } else if (row % 2 == 0) {
        Fill(c + 1, lineLength, 255);
      }
    }
  }
  // A peak that fell in this frame keeps the next two frames drawing, so its last rows are cleared.
  falling_ = falling || fallingBefore_;
  fallingBefore_ = falling;
}
