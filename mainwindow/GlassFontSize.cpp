/*
 * Finds a text's point size by measuring it at growing sizes until it reaches the target width or
 * the size cap.
 */
#include "mainwindow/GlassFontSize.h"

#include <QFontMetrics>

#include "platform/log/Log.h"

namespace GlassFontSize {

namespace {

int widthAt(const QString& text, QFont& font, int size) {
  font.setPointSize(size);
  return QFontMetrics(font).horizontalAdvance(text);
}

}  // namespace

int Choose(const QString& text, QFont font, int screenWidth) {
  // A screen 1920 wide gives 1520; at 400 or less the limit is not positive and the first size is
  // returned.
  const int limit = screenWidth - kMarginPixels;
  // Nothing to measure can never reach the limit, whatever the size.
  if (text.isEmpty() || widthAt(text, font, kFirstSize) <= 0) return kFirstSize;
  int size = kFirstSize;
  while (widthAt(text, font, size) < limit) {
    // Tested before growing: at 400 the next step would be 402, so 400 is returned.
    if (size + kStep > kLargestSize) {
      Log::message(
          QStringLiteral("Overlay: the text \"%1\" stays narrower than %2 pixels; its size stops at %3")
              .arg(text.left(40))
              .arg(limit)
              .arg(size));
      return size;
    }
    size += kStep;
  }
  return size;
}

}  // namespace GlassFontSize
