#pragma once
// The window magnet: lets a frameless window be dragged by its client area
// and snaps it to the edges of its screen when it comes within range.
// Snapping windows of one group to each other is not done.

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

class TWindowMagnet : public QObject {
  Q_OBJECT
 public:
  // Watches window (which also owns the magnet).
  TWindowMagnet(QWidget* window, int snapRange);

  // Where a window at frame would stand once snapped to the edges of screen:
  // each edge within range of the screen's edge on its side moves onto it.
  static QPoint SnapPosition(const QRect& frame, const QRect& screen, int range);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  int range_;
  bool dragging_ = false;
  QPoint grabOffset_;
};
