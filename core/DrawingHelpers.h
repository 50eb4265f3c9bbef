#pragma once
// Drawing helpers the custom controls, the queue and the song record share:
// JPEG thumbnails, rounded boxes, the copy of an off-screen picture onto a
// widget's painter and text drawn as a glowing outline. They hold no state.
// Angles in comments are clockwise, as the skins' geometry was laid out.

#include <QBrush>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QRgb>
#include <QString>
#include <array>

class QPainter;

// Painting happens at 96 dots per inch: one pixel is 0.75 points.
constexpr qreal kPointsPerPixel = 72.0 / 96.0;

// A fully transparent premultiplied picture; a negative size gives an empty one.
QImage NewTransparentPicture(int width, int height);

// Source-over drawing with anti-aliased shapes and text and smooth scaling.
void SetSmoothDrawing(QPainter& graphics);

// Index of the first image writer format for the MIME type (exact), or -1; on a
// match format receives the writer's format name, else it is left untouched.
int FindImageEncoder(const QString& mimeType, QByteArray* format);

// Writes a JPEG of exactly width x height pixels (the aspect ratio is not kept)
// from the picture at sourcePath. Any failure writes nothing and returns false.
bool SaveJpegThumbnail(const QString& sourcePath, const QString& targetPath, int width, int height);

// The four corner boxes of a rounded rectangle in drawing order (top left, top
// right, bottom right, bottom left). The diameter is cut to the width, then the
// height; a diameter of exactly 20 gets 21 x 21 boxes on a rectangle one pixel
// smaller after the first corner, as the skins were drawn with it.
std::array<QRectF, 4> RoundRectArcBoxes(int diameter, const QRect& rect);

// Replaces path's figure with the rounded rectangle of those boxes, the straight
// edges joining the arcs.
void MakeRoundRectPath(QPainterPath& path, int diameter, const QRect& rect);

// Fills the rounded rectangle (corner radius) with brush, then outlines it with a
// centred pen of penColour (ARGB) and penWidth, so the outline lies over the fill.
void DrawRoundRect(QPainter& painter, const QBrush& brush, qreal penWidth, const QRect& rect, QRgb penColour,
                   int radius);

// Copies the top-left width x height of image to (x, y) of target, replacing
// what was there (no blending); parts of the image beyond that are not copied.
void BlitBitmapToDC(int x, int y, int width, int height, const QImage& image, QPainter& target);

// Draws text as a path: strokes of glowColour (ARGB) of widths 1 to glowSize - 1
// on top of each other (a soft halo with a translucent colour), then fills it
// with fill. The font's pixel size is the em size; alignment places the text in
// layout. Leaves the painter anti-aliased, source-over, smooth scaling.
void DrawOutlinedText(QPainter& painter, const QString& text, const QBrush& fill, int glowSize,
                      QRgb glowColour, const QFont& font, Qt::Alignment alignment, const QRectF& layout);

// The outline DrawOutlinedText draws for text: its glyphs laid out in layout by alignment.
QPainterPath OutlinedTextPath(const QString& text, const QFont& font, Qt::Alignment alignment,
                              const QRectF& layout);

// DrawOutlinedText of an outline made by OutlinedTextPath.
void DrawOutlinedPath(QPainter& painter, const QPainterPath& path, const QBrush& fill, int glowSize,
                      QRgb glowColour);

// The subpaths (glyph outlines) of path that come within margin of rect: drawn with a glow no
// wider than margin, and without a clip, they give within rect the pixels the whole path gives.
QPainterPath OutlinedSubpathsNear(const QPainterPath& path, const QRectF& rect, int margin);

// Where DrawOutlinedPath of after, drawn with glowSize, may give other pixels than that of before:
// the glyphs both begin with, point for point, give the same pixels, so only the rest of each
// (with its glow) counts. Empty when the two outlines are the same.
QRect OutlinedPathChange(const QPainterPath& before, const QPainterPath& after, int glowSize);
