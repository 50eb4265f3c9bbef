/*
 * The returned callable guards the control with a QPointer, so it may outlive that control.
 */
#include "controls/PointerSource.h"

#include <QCursor>
#include <QPointer>
#include <QWidget>

PointerSource MainWindowPointer(const QWidget* control) {
  QPointer<const QWidget> guarded(control);
  return [guarded]() -> QPoint {
    if (!guarded) return QCursor::pos();
    return guarded->window()->mapFromGlobal(QCursor::pos());
  };
}
