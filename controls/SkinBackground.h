#pragma once
// The window background: the skin's picture, smooth-stretched to the client
// size once and kept until the size or the picture changes.

#include <QColor>
#include <QImage>
#include <QSize>

class QPainter;

class SkinBackground {
 public:
  // Takes the new picture; the stretched copy is made on the next paint.
  void SetPicture(const QImage& picture);
  bool HasPicture() const { return hasPicture_; }
  const QImage& Picture() const { return picture_; }

  // Paints the background over a client of the given size; nothing without a picture.
  void Paint(QPainter& painter, QSize client, const QColor& windowColor);
  // The stretched copy as last built (null before the first paint).
  const QImage& Cached() const { return cached_; }

 private:
  QImage picture_;
  QImage cached_;
  bool hasPicture_ = false;
};
