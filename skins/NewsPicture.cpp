/*
 * Reads the news points from a text file and paints them, with the program's name, version and a
 * settings hint, into a picture of fixed size. Draw works from one running top position:
 * drawWrapped sets a text there and moves it down by the height used, so the order of calls is the
 * order on the picture. Each text drawn that way also leaves its line rectangles in the result,
 * for callers that need to know where text stands.
 */
#include "skins/NewsPicture.h"

#include <QFile>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

namespace {

const QColor kInk(0xF4, 0xF6, 0xF8);
const QColor kAccent(0xFF, 0xD8, 0x60);
constexpr int kMargin = 40;

QFont face(int pixels, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Draws text word-wrapped into width from top; the lines' rectangles are
// added to rects. Nothing is drawn below bottom; false when it did not fit.
bool drawWrapped(QPainter& painter, const QString& text, const QFont& font, int left, int width, int& top,
                 int bottom, QList<QRect>& rects) {
  // All lines are laid out and measured before the first is painted, so a text appears whole or
  // not at all. On failure top and rects stay as they were.
  QTextLayout layout(text, font);
  layout.beginLayout();
  QList<QTextLine> lines;
  qreal height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
    lines << line;
  }
  layout.endLayout();
  if (top + height > bottom) return false;
  layout.draw(&painter, QPointF(left, top));
  for (const QTextLine& line : lines) {
    // Line positions are relative to the layout, so left and top are added. Rounding goes
    // outwards, so the rectangle covers the whole line.
    rects << QRectF(left + line.x(), top + line.y(), line.naturalTextWidth(), line.height()).toAlignedRect();
  }
  top += int(height + 0.5);
  return true;
}

}  // namespace

QStringList NewsPicture::ReadNews(const QString& path, QString* why) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (why != nullptr) *why = path + QStringLiteral(": ") + file.errorString();
    return {};
  }
  // One byte more than allowed is asked for: a file of exactly kMaxNewsBytes passes, a longer one
  // shows itself without being read in full.
  const QByteArray bytes = file.read(kMaxNewsBytes + 1);
  if (bytes.size() > kMaxNewsBytes) {
    if (why != nullptr) *why = path + QStringLiteral(": larger than %1 bytes").arg(kMaxNewsBytes);
    return {};
  }
  QStringList points;
  for (QString line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    // One leading marker is removed: "- New skins" becomes "New skins", and a lone "-" becomes
    // empty and is dropped below.
    if (line.startsWith(QLatin1Char('-')) || line.startsWith(QLatin1Char('*'))) line = line.mid(1).trimmed();
    if (!line.isEmpty()) points << line;
  }
  return points;
}

NewsPicture::Drawn NewsPicture::Draw(const Text& text) {
  Drawn drawn;
  drawn.image = QImage(kWidth, kHeight, QImage::Format_RGB32);
  QPainter painter(&drawn.image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient fill(0, 0, 0, kHeight);
  fill.setColorAt(0, QColor(0x1E, 0x2C, 0x44));
  fill.setColorAt(1, QColor(0x0A, 0x10, 0x1C));
  painter.fillRect(drawn.image.rect(), fill);

  const int width = kWidth - 2 * kMargin;
  // The settings band at the bottom comes first, so the news fills what is left above it.
  constexpr int kBandHeight = 96;
  const QRect band(0, kHeight - kBandHeight, kWidth, kBandHeight);
  painter.fillRect(band, QColor(0x00, 0x00, 0x00, 110));
  painter.setPen(QPen(kAccent, 2));
  painter.drawLine(band.topLeft(), band.topRight());
  // Left edge of the hint text: 40 without an icon, 40 + 64 + 20 = 124 with a square one.
  int iconRight = kMargin;
  if (!text.settingsIcon.isNull()) {
    const QImage icon = text.settingsIcon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(QPoint(kMargin, band.top() + (kBandHeight - icon.height()) / 2), icon);
    iconRight = kMargin + icon.width() + 20;
  }
  painter.setPen(kInk);
  const QFont bandFont = face(24, false);
  painter.setFont(bandFont);
  const QString settings = QStringLiteral("Settings: press %1 or touch the gear").arg(text.settingsKey);
  // A variable of its own, since drawWrapped advances it and the news above has its own position.
  // The offset centres a single line in the band.
  int bandTop = band.top() + (kBandHeight - QFontMetrics(bandFont).height()) / 2;
  drawWrapped(painter, settings, bandFont, iconRight, kWidth - kMargin - iconRight, bandTop, band.bottom(),
              drawn.textRects);

  // Name and version, clear of the close button.
  int top = 36;
  const int titleWidth = kCloseButton.left() - 16 - kMargin;
  painter.setPen(kInk);
  drawWrapped(painter, text.name, face(52, true), kMargin, titleWidth, top, band.top(), drawn.textRects);
  painter.setPen(kAccent);
  // Marks where the version's rectangles begin, so versionRect unites only those and not the
  // name's.
  const qsizetype before = drawn.textRects.size();
  drawWrapped(painter, QStringLiteral("Version %1").arg(text.version), face(30, true), kMargin, titleWidth,
              top, band.top(), drawn.textRects);
  for (qsizetype i = before; i < drawn.textRects.size(); ++i) drawn.versionRect |= drawn.textRects[i];

  top += 24;
  painter.setPen(kInk);
  drawWrapped(painter, QStringLiteral("What is new"), face(28, true), kMargin, width, top, band.top(),
              drawn.textRects);
  top += 8;
  const QFont pointFont = face(22, false);
  const int bullet = QFontMetrics(pointFont).horizontalAdvance(QStringLiteral("•  "));
  for (const QString& point : text.news) {
    // drawWrapped moves top past the whole point, but the bullet belongs beside its first line.
    const int lineTop = top;
    QList<QRect> rects;
    // The first point that doesn't fit ends the list, even if a shorter one follows, so newsShown
    // counts points from the start of text.news.
    if (!drawWrapped(painter, point, pointFont, kMargin + bullet, width - bullet, top, band.top() - 12,
                     rects))
      break;
    // The layout carries its own font and leaves the painter's alone, so the bullet needs it set
    // here.
    painter.setFont(pointFont);
    painter.drawText(QPoint(kMargin, lineTop + QFontMetrics(pointFont).ascent()), QStringLiteral("•"));
    drawn.textRects << rects;
    ++drawn.newsShown;
    top += 6;
  }
  return drawn;
}
