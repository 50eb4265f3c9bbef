/*
 * Maps the cursor's position afresh on each call, storing none.
 */
#include "controls/MainWindowPointer.h"

#include <QCursor>

QPoint MainWindowPointer::Pointer() const {
  if (!control_) return QCursor::pos();
  return control_->window()->mapFromGlobal(QCursor::pos());
}
