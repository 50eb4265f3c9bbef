#pragma once
// Reads a row of drawn text back from its pixels: the row's background (its
// most frequent colour), its text (the colour that stands out from it most)
// and how many rows of pixels the text's ink spans.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include "controls/TextContrast.h"

namespace textpixels {

struct RowLook {
  QColor background;
  QColor text;
  int inkHeight = 0;
};

inline RowLook LookOf(const QImage& shot, const QRect& row) {
  QHash<QRgb, int> counts;
  for (int y = row.top(); y <= row.bottom(); ++y)
    for (int x = row.left(); x <= row.right(); ++x) ++counts[shot.pixel(x, y)];
  RowLook look;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      look.background = QColor::fromRgb(it.key());
    }
  }
  double best = 0;
  int top = -1;
  int bottom = -1;
  for (int y = row.top(); y <= row.bottom(); ++y) {
    for (int x = row.left(); x <= row.right(); ++x) {
      const QColor pixel = QColor::fromRgb(shot.pixel(x, y));
      const double ratio = TextContrast::Ratio(pixel, look.background);
      if (ratio > best) {
        best = ratio;
        look.text = pixel;
      }
      if (ratio >= 2.0) {
        if (top < 0) top = y;
        bottom = y;
      }
    }
  }
  look.inkHeight = top < 0 ? 0 : bottom - top + 1;
  return look;
}

}  // namespace textpixels
