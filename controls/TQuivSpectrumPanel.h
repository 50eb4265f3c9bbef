#pragma once
// The see-through panel that also keeps the classic spectrum's bars and falling peaks in a byte
// buffer of its own (one byte a pixel, row 0 at the bottom), laid out for whole-pixel bands.
// Each panel has its own buffer and area, so panels of different sizes live side by side.

#include <QColor>
#include <QSize>
#include <cstdint>
#include <vector>

#include "controls/TQuivTransparentPanel.h"

class TQuivSpectrumPanel : public TQuivTransparentPanel {
  Q_OBJECT
  Q_PROPERTY(int Bands READ Bands WRITE SetBands)
  Q_PROPERTY(bool ColoredSpectrums READ ColoredSpectrums WRITE SetColoredSpectrums)
  Q_PROPERTY(QColor PeakColor READ PeakColor WRITE SetPeakColor)
  Q_PROPERTY(QColor MiddleColor READ MiddleColor WRITE SetMiddleColor)
  Q_PROPERTY(QColor BottomColor READ BottomColor WRITE SetBottomColor)
 public:
  explicit TQuivSpectrumPanel(QWidget* parent = nullptr);
  ~TQuivSpectrumPanel() override;

  // The next DrawSpectrum lays the bands out again instead of drawing.
  void SetBands(int value);
  int Bands() const { return bands_; }
  // Bars with a frame, a peak line and shaded rows instead of plain striped bars.
  void SetColoredSpectrums(bool value) { coloredSpectrums_ = value; }
  bool ColoredSpectrums() const { return coloredSpectrums_; }
  void SetPeakColor(const QColor& value) { peakColor_ = value; }
  QColor PeakColor() const { return peakColor_; }
  void SetMiddleColor(const QColor& value) { middleColor_ = value; }
  QColor MiddleColor() const { return middleColor_; }
  void SetBottomColor(const QColor& value) { bottomColor_ = value; }
  QColor BottomColor() const { return bottomColor_; }

  // Nothing to prepare: the layout happens on the first DrawSpectrum.
  void SetupSpectrum() {}

  // Draws one frame from values (SpectrumBands::kValues floats, the first count of them valid;
  // the rest are zeroed here). The first call after a size or band change only lays out. A frame
  // equal to the last drawn one is skipped unless a peak is still falling.
  void DrawSpectrum(int count, float* values);

  // The bars' area (the bands' whole-pixel width by the panel's height at the last layout).
  QSize AreaSize() const { return QSize(areaWidth_, areaHeight_); }
  // The bar buffer: AreaSize().width() bytes a row, row 0 at the bottom.
  const std::vector<uint8_t>& Bars() const { return bars_; }
  // Frames drawn since construction (layouts and skipped frames do not count).
  int DrawCount() const { return drawCount_; }

 private:
  // Returns false when the frame equals the last drawn one and nothing is falling.
  bool FrameChanged(const float* values, int lastIndexRead);
  void DrawBands(const std::vector<int>& heights);
  // Sets length bytes from offset to value, clipped to the buffer.
  void Fill(long long offset, long long length, uint8_t value);

  int bands_ = 24;
  bool coloredSpectrums_ = false;
  QColor peakColor_{233, 203, 114};
  QColor middleColor_{216, 94, 52};
  QColor bottomColor_{185, 36, 37};

  bool busy_ = false;
  bool layoutPending_ = true;
  int areaWidth_ = 0;
  int areaHeight_ = 0;
  std::vector<uint8_t> bars_;
  std::vector<int> peaks_;
  // The values the bands read in the last drawn frame.
  std::vector<float> lastValues_;
  bool falling_ = false;
  bool fallingBefore_ = false;
  int drawCount_ = 0;
};
