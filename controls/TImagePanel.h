#pragma once
// A panel that shows one picture, stretched over the whole panel or fitted
// into a centred square. The scaled copy is cached, so repaints only copy it;
// without a picture the panel shows its colour.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

class TImagePanel : public QWidget {
  Q_OBJECT
 public:
  explicit TImagePanel(QWidget* parent = nullptr);
  ~TImagePanel() override;

  // Each writer drops the scaled copy and repaints.
  void SetPicture(const QImage& value);
  const QImage& Picture() const { return picture_; }
  void SetAutoSize(bool value);
  bool AutoSize() const { return autoSize_; }
  void SetStretch(bool value);
  bool Stretch() const { return stretch_; }
  void SetColor(const QColor& value);
  QColor Color() const { return color_; }

  // How often the scaled copy was made since construction.
  int ScaledCopyBuilds() const { return builds_; }

 signals:
  // A left click that was released over the panel.
  void OnClick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void DropScaledCopy();
  void BuildScaledCopy();

  QImage picture_;
  QImage scaled_;
  QPoint offset_;
  bool autoSize_ = false;
  bool stretch_ = true;
  QColor color_ = Qt::black;
  int builds_ = 0;
};
