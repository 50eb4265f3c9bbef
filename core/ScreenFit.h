#pragma once
// Keeps what the program shows wholly on the screen it is shown on. A position
// remembered on a larger screen, or a default centred on a main window taller
// than this screen, is moved (and, when bigger than the screen, shrunk) into the
// screen's work area.

#include <QPoint>
#include <QRect>

class QMenu;
class QWidget;

class ScreenFit {
 public:
  // The work area of the screen that holds point; else that of widget's screen
  // (widget may be null), else that of the primary screen. Empty without a screen.
  static QRect AreaAt(QPoint point, const QWidget* widget);
  // window moved the least distance that puts it inside area; a window wider or
  // taller than area takes area's width or height. An empty area changes nothing.
  static QRect Inside(QRect window, const QRect& area);
  // Where a menu of size opens at point: with its corner at the point, on the side
  // that has room (right and below first); where neither side has room it slides
  // along that edge so that the point stays beside it.
  static QPoint MenuAt(QPoint point, QSize size, const QRect& area);
  // Pops menu up at point (global), wholly inside the point's screen.
  static void Popup(QMenu& menu, QPoint point);
};
