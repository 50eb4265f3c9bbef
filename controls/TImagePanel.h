#pragma once
// A panel that shows one picture, stretched over the whole panel or fitted
// into a centred square. The scaled copy is cached, so repaints only copy it;
// without a picture the panel shows its colour. Once the picture or the size
// changes, the copy is made on a pooled thread as soon as the window's thread
// turns to its events, so the next paint seldom scales.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include "controls/ScaledPictureAhead.h"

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
  // Of those, how often a paint took the copy made on a pooled thread.
  int ScaledCopiesTakenAhead() const { return takenAhead_; }
  // Whether a copy made on a pooled thread waits for the next paint.
  bool ScaledCopyReadyAhead() const { return ahead_.Made(); }

 signals:
  // A left click that was released over the panel.
  void OnClick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void DropScaledCopy();
  void BuildScaledCopy();
  // The size the scaled copy has for the panel as it is now.
  QSize WantedSize() const;
  // Has the copy made ahead once the events of this turn are handled (a
  // resize and a new picture together start it once).
  void ScaleAheadSoon();
  void ScaleAhead();
  bool HiddenOnPurpose() const;

  QImage picture_;
  QImage scaled_;
  QPoint offset_;
  bool autoSize_ = false;
  bool stretch_ = true;
  QColor color_ = Qt::black;
  int builds_ = 0;
  int takenAhead_ = 0;
  ScaledPictureAhead ahead_;
  bool aheadDue_ = false;
};
