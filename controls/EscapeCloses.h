#pragma once
// Esc for a window that is no dialog, as a dialog has it: Esc that no control
// of the window took presses the window's own close (or cancel) button, so it
// does exactly what a touch on that button does and never skips what the
// button saves or stops. Owned by the window; GUI thread only.

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

class EscapeCloses : public QObject {
 public:
  EscapeCloses(QWidget* window, QAbstractButton* closeButton);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QAbstractButton> closeButton_;
};
