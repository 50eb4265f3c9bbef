#pragma once
// Tells a click on a dialog's background from a drag of the dialog: a press
// on the background (no child, or a caption or picture) and a release with the
// window where it was. Buttons, fields and disabled controls are no background.
// The dialog feeds it the mouse events its own event filter sees.

#include <QPoint>
#include <optional>

class QEvent;
class QWidget;

class BackgroundClick {
 public:
  explicit BackgroundClick(QWidget& window) : window_(window) {}

  // True for the release that completes a click on the background.
  bool Completes(const QEvent* event);

 private:
  QWidget& window_;
  std::optional<QPoint> pressedAt_;
};
