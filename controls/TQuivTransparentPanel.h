#pragma once
// A panel that looks see-through: on its first paint it keeps a copy of what its parent draws
// under it (the parent alone, none of its children) and from then on paints that copy, crossed by
// a red diagonal, until Invalidate() asks for a fresh copy.

#include <QImage>
#include <QWidget>

class TQuivTransparentPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TQuivTransparentPanel(QWidget* parent = nullptr);
  ~TQuivTransparentPanel() override;

  // Drops the kept copy; the next paint takes a new one. Does not repaint by itself.
  void Invalidate();
  // What the parent showed under the panel when it was last taken; null before that.
  const QImage& Capture() const { return capture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void CaptureBackground();

  QImage capture_;
};
