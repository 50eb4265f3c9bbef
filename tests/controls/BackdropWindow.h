#pragma once
// A window whose every pixel tells where it is (red = x, green = y) and whose blue the test sets,
// so a see-through panel's copy of it can be checked pixel by pixel.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

class BackdropWindow : public QWidget {
 public:
  BackdropWindow() { resize(300, 200); }

  static QColor PixelAt(int x, int y, int blue) { return QColor(x % 256, y % 256, blue); }
  QColor PixelAt(int x, int y) const { return PixelAt(x, y, blue_); }

  void SetBlue(int blue) {
    blue_ = blue;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QImage pattern(size(), QImage::Format_ARGB32);
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) pattern.setPixelColor(x, y, PixelAt(x, y));
    }
    QPainter(this).drawImage(0, 0, pattern);
  }

 private:
  int blue_ = 90;
};
