#pragma once
// The twelve skin pieces an icon bar's dock is drawn from, named after their
// files. A null piece is missing.

#include <QImage>

struct QuivDock {
  QImage DockLeftTop, DockLeftCenter, DockLeftBottom;
  QImage DockRightTop, DockRightCenter, DockRightBottom;
  QImage DockTopLeft, DockTopCenter, DockTopRight;
  QImage DockBottomLeft, DockBottomCenter, DockBottomRight;

  // The four corner pieces the bar's size is measured from.
  bool HasCorners() const {
    return !DockTopLeft.isNull() && !DockTopRight.isNull() && !DockBottomLeft.isNull() &&
           !DockBottomRight.isNull();
  }
};
