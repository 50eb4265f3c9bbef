#include "playback/karaoke/CdgScreenPanel.h"

#include <QPainter>

CdgScreenPanel::CdgScreenPanel(QWidget* parent) : QWidget(parent) {
  // The panel paints every pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CdgScreenPanel::Paint(QPainter& painter, const QRect& area, const QImage& screen, QSize outputSize) {
  painter.fillRect(area, Qt::black);
  if (screen.isNull() || outputSize.isEmpty()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Scaling from true colour is Qt's fast path; the indexed screen is small to convert.
  painter.drawImage(QRect(QPoint(0, 0), outputSize), screen.convertToFormat(QImage::Format_RGB32));
}

void CdgScreenPanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (screen_)
    Paint(painter, rect(), *screen_, outputSize_);
  else
    painter.fillRect(rect(), Qt::black);
}
