/*
 * Cuts, wraps and places text by measuring it with the metrics of the device it is painted on. No
 * state is kept between calls; the results fit together instead. LineBand gives the height that
 * lines take up, LeaveRoom needs such a band to tell which obstacles stand beside the text, and
 * the width it leaves can go to Elide.
 */
#include "controls/TextFit.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

// The painter lays text out for its device; a list paints into a picture of 96 dots per inch,
// which a screen of another density would measure differently.
QFontMetricsF metricsOf(const QFont& font, const QPaintDevice* device) {
  return device != nullptr ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

}  // namespace

QString TextFit::Elide(const QString& text, qreal width, const QFont& font, const QPaintDevice* device,
                       const QFont* alsoFont) {
  if (text.isEmpty()) return text;
  width = std::max<qreal>(0, width);
  const QFontMetricsF metrics = metricsOf(font, device);
  std::optional<QFontMetricsF> alsoMetrics;
  if (alsoFont != nullptr) alsoMetrics.emplace(metricsOf(*alsoFont, device));
  // Most texts fit as they are: a list paints twenty times a second, so those cost no copy.
  if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width &&
      (!alsoMetrics || alsoMetrics->horizontalAdvance(text) <= width)) {
    return text;
  }
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    QString cut = metrics.elidedText(line, Qt::ElideRight, width);
    // Both cuts keep the line's start, so the shorter one fits both fonts.
    if (alsoMetrics && alsoMetrics->horizontalAdvance(cut) > width) {
      // Cut afresh from the whole line, since cutting the first result again could elide its
      // ellipsis.
      const QString alsoCut = alsoMetrics->elidedText(line, Qt::ElideRight, width);
      if (alsoCut.size() < cut.size()) cut = alsoCut;
    }
    line = cut;
  }
  return lines.join(QLatin1Char('\n'));
}

QStringList TextFit::WrapWords(const QString& text, qreal width, const QFont& font,
                               const QPaintDevice* device) {
  const QFontMetricsF metrics = metricsOf(font, device);
  QStringList lines;
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    QString line;
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      // The first word goes in unmeasured; otherwise a word that is too wide would put an empty
      // line before itself.
      if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
        line = longer;
      } else {
        lines << line;
        line = word;
      }
    }
    // Also reached with no words, so an empty paragraph stays as an empty line.
    lines << line;
  }
  return lines;
}

QRectF TextFit::LineBand(const QRectF& box, const QFont& font, const QPaintDevice* device, int flags,
                         int lines) {
  const QFontMetricsF metrics = metricsOf(font, device);
  // Line spacing counts only between lines: with height 15 and spacing 18, three lines take 15 + 2
  // * 18 = 51.
  const qreal height = metrics.height() + std::max(0, lines - 1) * metrics.lineSpacing();
  qreal top = box.top();
  if (flags & Qt::AlignBottom) {
    top = box.bottom() - height;
  } else if (flags & Qt::AlignVCenter) {
    // A block taller than the box sticks out equally above and below: 30 in a box of 20 starts 5
    // above it.
    top = box.top() + (box.height() - height) / 2;
  }
  return QRectF(box.left(), top, box.width(), height);
}

QRectF TextFit::LeaveRoom(const QRectF& box, const QRectF& band, const QList<QRectF>& obstacles, qreal gap) {
  qreal right = box.right();
  for (const QRectF& obstacle : obstacles) {
    if (obstacle.isEmpty() || obstacle.bottom() <= band.top() || obstacle.top() >= band.bottom()) continue;
    // An obstacle just outside the box counts too if it is nearer than gap: with right at 200 and
    // gap 4, one starting at 202 moves right to 198.
    if (obstacle.right() > box.left() && obstacle.left() < right + gap)
      right = std::min(right, obstacle.left() - gap);
  }
  return QRectF(box.left(), box.top(), std::max<qreal>(0, right - box.left()), box.height());
}

QRectF TextFit::RightAligned(const QString& text, const QRectF& box, const QFont& font,
                             const QPaintDevice* device, int flags) {
  if (text.isEmpty()) return {};
  // Text wider than the box is taken as cut to it, so the result never starts left of the box.
  const qreal width = std::min(box.width(), metricsOf(font, device).horizontalAdvance(text));
  const QRectF band = LineBand(box, font, device, flags);
  return QRectF(box.right() - width, band.top(), width, band.height());
}
