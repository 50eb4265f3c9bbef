#pragma once
// A label whose word-wrapped, centred text is painted with a colour running
// from top to bottom (lime to white by default) over a transparent ground, so
// the window behind it shows through. It reports pointer moves (tracking is on)
// and clicks, which the overlay window uses to close itself.

#include <QColor>
#include <QImage>
#include <QWidget>

class TGradientLabel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
 public:
  explicit TGradientLabel(QWidget* parent = nullptr);
  ~TGradientLabel() override;

  // Each writer drops the composed picture; it is made again on the next paint,
  // so a change costs nothing until the label is seen.
  void setText(const QString& value);
  const QString& text() const { return text_; }
  void setWordWrap(bool value);
  bool wordWrap() const { return wordWrap_; }
  void SetColors(const QColor& top, const QColor& bottom);
  QColor TopColor() const { return top_; }
  QColor BottomColor() const { return bottom_; }

  // The picture as painted at the current size, text and font (composed now if
  // it is missing).
  const QImage& Picture();

 signals:
  // Pointer position in the label's coordinates.
  void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
  // A left press released over the label.
  void Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void DropPicture();
  void ComposePicture();

  QString text_;
  bool wordWrap_ = true;
  QColor top_ = QColor(0, 255, 0);  // lime
  QColor bottom_ = Qt::white;
  QImage picture_;
  bool pressed_ = false;
};
