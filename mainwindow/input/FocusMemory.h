#pragma once
// Remembers which of the main window's controls the guest used last, so that
// the window can give it the focus back after a dialog, a menu or the
// screensaver took it. GUI thread only.

#include <QPointer>
#include <QWidget>

class FocusMemory {
 public:
  // window outlives the memory.
  explicit FocusMemory(QWidget& window) : window_(window) {}

  // The focus moved somewhere: the window's direct child that holds it is
  // remembered (and logged); a focus in another window changes nothing.
  void ActiveControlChanged();
  // When the window is visible it becomes the active window again, and the
  // remembered control, when still visible, gets the focus.
  void FocusBack();
  // The direct child of the window remembered last; null for none.
  QWidget* LastActiveControl() const { return lastActiveControl_; }

 private:
  QWidget& window_;
  QPointer<QWidget> lastActiveControl_;
  // The control inside it that held the focus (the child itself, or a tree in a panel).
  QPointer<QWidget> focused_;
};
