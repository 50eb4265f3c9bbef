#pragma once
// Counting the pixels of a picture, for tests that read what a renderer drew.

#include <QImage>
#include <cstdint>

namespace imagepixels {

// How many pixels of a 32-bit picture differ from colour (0xAARRGGBB).
inline int CountOther(const QImage& image, uint32_t colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) count += row[x] != colour;
  }
  return count;
}

}  // namespace imagepixels
