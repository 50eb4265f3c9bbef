#include "playback/TSpectrumPanel.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "controls/SpectrumBands.h"
#include "core/DrawingHelpers.h"

namespace {

// Source-over of one premultiplied colour onto a premultiplied pixel, channel pairs at a time.
inline QRgb SpectrumBlend(QRgb source, QRgb target) {
  const uint inverse = 255 - qAlpha(source);
  uint redBlue = (target & 0xff00ff) * inverse;
  redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
  uint alphaGreen = ((target >> 8) & 0xff00ff) * inverse;
  alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
  return source + (redBlue | alphaGreen);
}

// Clears the panel's busy flag however the frame or layout ends.
class SpectrumBusyScope {
 public:
  explicit SpectrumBusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  ~SpectrumBusyScope() { busy_ = false; }
  SpectrumBusyScope(const SpectrumBusyScope&) = delete;
  SpectrumBusyScope& operator=(const SpectrumBusyScope&) = delete;

 private:
  bool& busy_;
};

// Pixels left..right of one frame row in colour, cut to the row.
inline void SpectrumSpan(QRgb* row, int width, int left, int right, QRgb colour) {
  left = std::max(left, 0);
  right = std::min(right, width - 1);
  if (left > right) return;
  if (qAlpha(colour) == 255) {
    std::fill(row + left, row + right + 1, colour);
  } else {
    for (int i = left; i <= right; ++i) row[i] = SpectrumBlend(colour, row[i]);
  }
}

inline void SpectrumPixel(QRgb* row, int width, int x, QRgb colour) {
  if (x >= 0 && x < width) row[x] = qAlpha(colour) == 255 ? colour : SpectrumBlend(colour, row[x]);
}

}  // namespace

TSpectrumPanel::TSpectrumPanel(QWidget* parent)
    : QWidget(parent), values_(SpectrumBands::kValues, 0.0f), previous_(SpectrumBands::kValues, 0.0f) {
  table_.fill(qRgb(0, 0, 0));
  tablePremultiplied_ = table_;
  resize(120, 60);
  bands_ = width() / kCellWidth;
  // Shown by the first frame; until then there is nothing to show.
  hide();
}

TSpectrumPanel::~TSpectrumPanel() = default;

void TSpectrumPanel::SetScaleFactor(float x, float y) {
  scaleX_ = x;
  scaleY_ = y;
  update();
}

void TSpectrumPanel::SetColors(const QColor& start, const QColor& middle, const QColor& stop, int alpha) {
  start_ = start;
  middle_ = middle;
  stop_ = stop;
  alpha_ = alpha;
}

void TSpectrumPanel::SetBackgroundImage(const QImage& image) {
  cached_ = QImage();
  frameCurrent_ = false;
  redraw_ = true;
  if (image.isNull()) {
    background_ = QImage();
    hide();
    return;
  }
  background_ = image;
  const int w = width(), h = height();
  QImage slice = NewTransparentPicture(w, h);
  if (!slice.isNull() && scaleX_ > 0.0f && scaleY_ > 0.0f) {
    QPainter graphics(&slice);
    SetSmoothDrawing(graphics);
    // The window shows its background scaled by the skin's factors: the panel's place divided by
    // them is where the panel lies on the design-size picture.
    const QRect source(int(float(x()) / scaleX_), int(float(y()) / scaleY_), int(float(w) / scaleX_),
                       int(float(h) / scaleY_));
    if (source.width() > 0 && source.height() > 0) graphics.drawImage(QRect(0, 0, w, h), image, source);
  }
  cached_ = slice;
  update();
}

void TSpectrumPanel::SetupSpectrum() {
  // Another layout or frame in progress finishes first; the panel only ever draws on this thread.
  while (busy_) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  SpectrumBusyScope busy(busy_);
  peaks_.clear();
  layoutWidth_ = width();
  layoutHeight_ = height();
  BuildColorTable();
  // Whole cells over a width rounded down to eight pixels, centred.
  bands_ = ((layoutWidth_ / 8) * 8) / kCellWidth;
  margin_ = (layoutWidth_ - bands_ * kCellWidth) / 2;
  frameCurrent_ = false;
  redraw_ = true;
  // Without a skin picture (the second monitor's panel) there is nothing to cut, and the panel's
  // owner decides whether it shows.
  if (!background_.isNull()) SetBackgroundImage(background_);
}

void TSpectrumPanel::BuildColorTable() {
  const int alpha = std::clamp(alpha_, 0, 255);
  table_[0] = qRgba(0, 0, 0, alpha);
  // Each half of the table steps a running colour by 1/127 of the way and truncates it.
  const auto run = [&](const QColor& from, const QColor& to, int first, int last) {
    double r = from.red(), g = from.green(), b = from.blue();
    const double stepR = (to.red() - from.red()) / 127.0;
    const double stepG = (to.green() - from.green()) / 127.0;
    const double stepB = (to.blue() - from.blue()) / 127.0;
    for (int i = first; i <= last; ++i) {
      table_[i] = qRgba(int(r), int(g), int(b), alpha);
      r += stepR;
      g += stepG;
      b += stepB;
    }
  };
  run(start_, middle_, 1, 126);
  run(middle_, stop_, 127, 254);
  table_[255] = qRgba(middle_.red(), middle_.green(), middle_.blue(), alpha);
  for (int i = 0; i < 256; ++i) tablePremultiplied_[i] = qPremultiply(table_[i]);
}

QRgb TSpectrumPanel::TableColor(int i) const { return i >= 0 && i < 256 ? table_[i] : 0; }

int TSpectrumPanel::Peak(int band) const {
  return band >= 0 && band < int(peaks_.size()) ? peaks_[band] : -1;
}

void TSpectrumPanel::SetBands(int bands) {
  bands_ = std::max(bands, 0);
  // One peak per band: the next frame allocates them for the new count.
  peaks_.clear();
  redraw_ = true;
}

void TSpectrumPanel::SetColoredSpectrums(bool colored) {
  coloredSpectrums_ = colored;
  redraw_ = true;
}

bool TSpectrumPanel::DrawSpectrum(int count, const float* data) {
  if (busy_) return false;
  // Shown before the frame is held: showing sends events that must not find it half drawn.
  if (isHidden()) show();
  SpectrumBusyScope busy(busy_);
  if (!pluginFrame_.isNull()) {
    pluginFrame_ = QImage();
    redraw_ = true;
  }
  if (needsLayout_ || width() != layoutWidth_ || height() != layoutHeight_) {
    needsLayout_ = false;
    busy_ = false;
    SetupSpectrum();
    update();
    settled_ = false;
    sameSound_ = false;
    return false;
  }
  const int w = layoutWidth_, h = layoutHeight_;
  // No room for a bar: nothing to draw until the panel grows.
  settled_ = w <= 0 || h <= 0;
  if (settled_) return false;
  if (peaks_.empty()) peaks_.assign(std::max(bands_, 0), 0);
  peakRows_.resize(peaks_.size());

  // Values past what the read filled count as silence.
  const int filled = data ? std::clamp(count, 0, SpectrumBands::kValues) : 0;
  if (filled > 0) std::memcpy(values_.data(), data, sizeof(float) * size_t(filled));
  std::fill(values_.begin() + filled, values_.end(), 0.0f);
  const int lastRead = SpectrumBands::Heights(values_.data(), bands_, h, heights_);

  const bool unchanged = lastRead < 0 || std::memcmp(values_.data(), previous_.data(),
                                                     sizeof(float) * size_t(lastRead + 1)) == 0;
  settled_ = unchanged && !peaksActive_ && frameCurrent_ && !redraw_;
  sameSound_ = unchanged;
  if (settled_) return false;
  values_.swap(previous_);
  peaksActive_ = false;

  if (frame_.size() != QSize(w, h) || frame_.format() != QImage::Format_ARGB32_Premultiplied)
    frame_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  // The background was cut at another size (the panel resized and back since): cut it again.
  if (!background_.isNull() && cached_.size() != frame_.size()) SetBackgroundImage(background_);

  bool active = false;
  bool falling = false;
  for (int b = 0; b < bands_; ++b) {
    // A line drawn above its bar and above the floor sinks a pixel in this frame.
    falling = falling || peaks_[b] > std::max(heights_[b], 0);
    active = MovePeak(b, heights_[b]) || active;
  }
  linesFalling_ = falling;
  DrawRows();
  // Drawing goes on one frame after the last peak reached the floor, so its line is drawn there.
  peaksActive_ = active || peaksActiveBefore_;
  peaksActiveBefore_ = active;
  frameCurrent_ = true;
  redraw_ = false;
  update();
  return true;
}

bool TSpectrumPanel::AtRest() const {
  return settled_ && !redraw_ && !needsLayout_ && width() == layoutWidth_ && height() == layoutHeight_ &&
         pluginFrame_.isNull();
}

bool TSpectrumPanel::StandsStill() const {
  if (AtRest()) return true;
  return sameSound_ && !linesFalling_ && frameCurrent_ && !redraw_ && !needsLayout_ &&
         width() == layoutWidth_ && height() == layoutHeight_ && pluginFrame_.isNull();
}

bool TSpectrumPanel::MovePeak(int band, int h) {
  int& peak = peaks_[band];
  peakRows_[band] = -1;
  if (h == -1 || h < peak) {
    // The line stands where the peak was and sinks a pixel for the next frame.
    peakRows_[band] = peak > layoutHeight_ ? 0 : layoutHeight_ - peak - 1;
    if (peak > 0) --peak;
  } else {
    peak = h;
  }
  return peak > 0;
}

// One pass down the frame: each row is copied from the background and gets the bars' pixels
// while it is in the cache. A band's outline goes before its bar line, which is drawn over it.
// Peak lines stand above their bars, so they are drawn afterwards.
void TSpectrumPanel::DrawRows() {
  const int w = frame_.width(), h = frame_.height();
  const bool copyBackground = cached_.size() == frame_.size() && cached_.format() == frame_.format();
  const QRgb line = tablePremultiplied_[255];
  int tallest = -1;
  for (int b = 0; b < bands_; ++b) tallest = std::max(tallest, heights_[b]);
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(frame_.scanLine(y));
    if (copyBackground)
      std::memcpy(row, cached_.constScanLine(y), sizeof(QRgb) * size_t(w));
    else
      std::fill(row, row + w, qRgba(0, 0, 0, 0));
    // Bar line k lies on row h - 1 - k; only even lines are drawn: the scan-line look.
    const int k = h - 1 - y;
    const bool barLine = (k & 1) == 0;
    if (k > tallest || (!barLine && !coloredSpectrums_)) continue;
    const QRgb shade = coloredSpectrums_ ? tablePremultiplied_[k * 255 / h + 1] : line;
    for (int b = 0, x = margin_; b < bands_; ++b, x += kCellWidth) {
      const int bar = heights_[b];
      if (k > bar) continue;
      if (coloredSpectrums_) {
        if (k == bar) SpectrumSpan(row, w, x, x + 13, line);
        SpectrumPixel(row, w, x, line);
        SpectrumPixel(row, w, x + 13, line);
      }
      if (k < bar && barLine) SpectrumSpan(row, w, x + 1, x + 13, shade);
    }
  }
  for (int b = 0, x = margin_; b < bands_; ++b, x += kCellWidth) {
    const int y = peakRows_[b];
    if (y >= 0 && y < h) SpectrumSpan(reinterpret_cast<QRgb*>(frame_.scanLine(y)), w, x, x + 13, line);
  }
}

void TSpectrumPanel::ShowFrame(const QImage& frame) {
  pluginFrame_ = frame;
  if (isHidden()) show();
  update();
}

void TSpectrumPanel::paintEvent(QPaintEvent*) {
  if (!cached_.isNull() && isHidden()) show();
  QPainter painter(this);
  if (!pluginFrame_.isNull()) {
    SetSmoothDrawing(painter);
    painter.drawImage(rect(), pluginFrame_);
  } else if (frameCurrent_ && frame_.size() == size()) {
    painter.drawImage(0, 0, frame_);
  } else if (!cached_.isNull()) {
    painter.drawImage(0, 0, cached_);
  }
}
