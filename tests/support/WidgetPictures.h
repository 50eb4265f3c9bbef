#pragma once
// Pictures the widget tests draw with and read back.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <ostream>

// GoogleTest prints colours as #AARRGGBB.
inline void PrintTo(const QColor& colour, std::ostream* os) {
  *os << colour.name(QColor::HexArgb).toStdString();
}

namespace testpictures {

// A picture of one colour.
inline QImage Solid(int w, int h, const QColor& colour) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

// What the widget shows, as ARGB32.
inline QImage Grab(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

inline QColor at(const QImage& picture, int x, int y) { return picture.pixelColor(x, y); }

}  // namespace testpictures
