#pragma once
// The real pointer, mapped into the client area of a control's top-level
// window; the global position once the control is gone.

#include <QPointer>
#include <QWidget>

#include "controls/PointerSource.h"

class MainWindowPointer : public PointerSource {
 public:
  explicit MainWindowPointer(const QWidget* control) : control_(control) {}
  QPoint Pointer() const override;

 private:
  QPointer<const QWidget> control_;
};
