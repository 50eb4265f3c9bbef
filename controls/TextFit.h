#pragma once
// How a text fits the box a list gives it: cut at the right with "…" where it is wider, so a
// long name never runs past its box nor under the icon, stars or duration that stand at the
// right of the same line. Every text of the lists goes through here, at every scale.

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPaintDevice;

class TextFit {
 public:
  // Each line of text, cut at its end with an ellipsis where it is wider than width. The
  // widths are measured for device (the screen when null), as the painter on it lays the
  // text out. A second font (a shadow drawn under the text) must fit as well.
  static QString Elide(const QString& text, qreal width, const QFont& font, const QPaintDevice* device,
                       const QFont* alsoFont = nullptr);
  // text broken into lines at blanks so that each fits width (its own line breaks kept); a word
  // wider than width stands alone on its line, to be cut by Elide.
  static QStringList WrapWords(const QString& text, qreal width, const QFont& font,
                               const QPaintDevice* device);
  // The band that a block of that many lines in font takes inside box under the vertical
  // alignment of flags (top when flags align neither to the bottom nor the centre).
  static QRectF LineBand(const QRectF& box, const QFont& font, const QPaintDevice* device, int flags,
                         int lines = 1);
  // box, ended gap pixels before the leftmost obstacle that shares the band's height and
  // reaches into the box (possibly leaving no room at all); obstacles elsewhere leave it as
  // it is. The obstacles are what stands at the right of a row.
  static QRectF LeaveRoom(const QRectF& box, const QRectF& band, const QList<QRectF>& obstacles,
                          qreal gap = kGap);
  // The rectangle a right-aligned line of text takes in box: its advance wide, its band high.
  static QRectF RightAligned(const QString& text, const QRectF& box, const QFont& font,
                             const QPaintDevice* device, int flags);

  // Between a cut name and what stands right of it, in unscaled pixels.
  static constexpr qreal kGap = 4;
};
