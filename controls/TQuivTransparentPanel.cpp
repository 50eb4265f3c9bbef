#include "controls/TQuivTransparentPanel.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kDiagonalWidth = 2;

}  // namespace

TQuivTransparentPanel::TQuivTransparentPanel(QWidget* parent) : QWidget(parent) { resize(120, 60); }

TQuivTransparentPanel::~TQuivTransparentPanel() = default;

void TQuivTransparentPanel::Invalidate() { capture_ = QImage(); }

void TQuivTransparentPanel::CaptureBackground() {
  QPixmap pixmap(size());
  pixmap.fill(Qt::transparent);
  // Without DrawChildren the parent paints only itself, so this panel is not painted into its
  // own background (and this paint does not run again inside itself).
  parentWidget()->render(&pixmap, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
  capture_ = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

void TQuivTransparentPanel::paintEvent(QPaintEvent* /*event*/) {
  if (!parentWidget()) return;
  if (capture_.isNull()) CaptureBackground();
  if (capture_.isNull()) return;
  QImage frame(size(), QImage::Format_ARGB32);
  frame.fill(Qt::transparent);
  {
    QPainter painter(&frame);
    painter.drawImage(0, 0, capture_);
    painter.setPen(QPen(QColor(255, 0, 0), kDiagonalWidth));
    painter.drawLine(0, 0, width(), height());
  }
  QPainter(this).drawImage(0, 0, frame);
}
