#pragma once
// The spectrum panel of the main window: the bars of the playing sound.

#include <QColor>
#include <QImage>
#include <QWidget>

class TSpectrumPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TSpectrumPanel(QWidget* parent = nullptr);
  ~TSpectrumPanel() override;

  // The skin's values; the bars are drawn from them once the panel paints.
  void SetScaleFactor(float x, float y);
  void SetColors(const QColor& start, const QColor& middle, const QColor& stop, int alpha);
  void SetBackgroundImage(const QImage& image);
  // Fits the bars to the panel's current size.
  void SetupSpectrum();

  QColor StartColor() const { return start_; }
  QColor MiddleColor() const { return middle_; }
  QColor StopColor() const { return stop_; }
  int Alpha() const { return alpha_; }

 private:
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  QColor start_;
  QColor middle_;
  QColor stop_;
  int alpha_ = 255;
  QImage background_;
};
