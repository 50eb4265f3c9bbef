#pragma once
// The black panel of the karaoke window that the CD+G screen is stretched onto:
// the whole 300 x 216 screen at 0,0 in the output size, with no smoothing, so
// the graphics keep their sharp blocks.

#include <QImage>
#include <QSize>
#include <QWidget>

class QPainter;

class CdgScreenPanel : public QWidget {
  Q_OBJECT
 public:
  explicit CdgScreenPanel(QWidget* parent = nullptr);

  // The screen drawn from now on; it must outlive the panel or be replaced.
  void SetScreen(const QImage* screen) { screen_ = screen; }
  void SetOutputSize(QSize size) { outputSize_ = size; }
  QSize OutputSize() const { return outputSize_; }

  // One stretch of the screen onto a painter's black area; what the panel's
  // painting does, for the benchmark.
  static void Paint(QPainter& painter, const QRect& area, const QImage& screen, QSize outputSize);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QImage* screen_ = nullptr;
  QSize outputSize_;
};
