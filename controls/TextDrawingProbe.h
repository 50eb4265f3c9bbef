#pragma once
// Sees each text a list control draws, as it is drawn: after it was cut to its box. What the
// painting puts where can then be measured without reading pixels of glyphs.

#include <QFont>
#include <QRectF>
#include <QString>

class QPaintDevice;

class TextDrawingProbe {
 public:
  virtual ~TextDrawingProbe() = default;
  // One draw: the text as given, the text as drawn into box with font, and the device the
  // painter drew on (for its font metrics).
  virtual void TextDrawn(const QString& given, const QString& drawn, const QRectF& box, const QFont& font,
                         const QPaintDevice* device) = 0;
};
