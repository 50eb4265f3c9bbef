#include "playback/TSpectrumPanel.h"

TSpectrumPanel::TSpectrumPanel(QWidget* parent) : QWidget(parent) {}

TSpectrumPanel::~TSpectrumPanel() = default;

void TSpectrumPanel::SetScaleFactor(float x, float y) {
  scaleX_ = x;
  scaleY_ = y;
}

void TSpectrumPanel::SetColors(const QColor& start, const QColor& middle, const QColor& stop, int alpha) {
  start_ = start;
  middle_ = middle;
  stop_ = stop;
  alpha_ = alpha;
}

void TSpectrumPanel::SetBackgroundImage(const QImage& image) { background_ = image; }

void TSpectrumPanel::SetupSpectrum() { update(); }
