/*
 * Paints through the drawing helpers into in-memory images and compares pixels, geometry and files
 * with what is expected. The outlined text gets the closest look: a plain reference that strokes
 * and fills on the painter gives the expected picture, thread counters show whether the drawing
 * stays on the calling thread, and a partial redraw must equal a whole one. Patterned backgrounds
 * make a blending difference visible, and text is measured in DejaVu Sans at pixel sizes.
 */
#include "core/DrawingHelpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Sized in pixels, not points, so the text does not grow or shrink with the screen's resolution
// setting.
QFont dejaVuSans(int pixelSize, bool bold = false) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(bold);
  font.setPixelSize(pixelSize);
  return font;
}

QImage canvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it is cleared before anything is painted or compared.
  image.fill(Qt::transparent);
  return image;
}

// Whether some pixel shows mostly red (or, with blue, mostly blue).
bool showsColour(const QImage& image, bool blue) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      const int mine = blue ? qBlue(p) : qRed(p);
      const int other = blue ? qRed(p) : qBlue(p);
      // An even mix such as (128, 0, 128) counts as neither colour, and near-black edge pixels are
      // left out by the floor of 64.
      if (mine > 64 && mine > 2 * other) return true;
    }
  }
  return false;
}

// The outlined text as every stroke and the fill blended straight onto the painter: what the
// guest has always seen.
void drawOutlinedByBlending(QPainter& painter, const QString& text, const QBrush& fill, int glowSize,
                            QRgb glowColour, const QFont& font, const QRectF& layout) {
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  const QFontMetricsF metrics(font);
  const qreal x = layout.left() + (layout.width() - metrics.horizontalAdvance(text)) / 2;
  // addText places text by its baseline, not its top: the font's height is centred in the layout,
  // then the ascent leads down to the baseline.
  const qreal baseline = layout.top() + (layout.height() - metrics.height()) / 2 + metrics.ascent();
  QPainterPath path;
  path.addText(QPointF(x, baseline), font, text);
  QPen pen(QColor::fromRgba(glowColour));
  pen.setJoinStyle(Qt::RoundJoin);
  // Widths run from 1 to glowSize - 1, so a glow of 4 strokes three times and a glow of 0 or 1 not
  // at all. With a translucent colour the strokes pile up, strongest next to the letters.
  for (int i = 1; i < glowSize; ++i) {
    pen.setWidth(i);
    painter.strokePath(path, pen);
  }
  painter.fillPath(path, fill);
}

// A background of every shade, so that any blending that differs shows.
QImage shadedBackground(int width, int height, QImage::Format format) {
  QImage image(width, height, format);
  for (int y = 0; y < height; ++y) {
    // The factors make neighbouring pixels differ in each channel at its own pace: pixel (10, 5)
    // gets (70, 55, 50).
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb((x * 7) % 256, (y * 11) % 256, (x * y) % 256));
  }
  return image;
}

// The context switches of each of this process's threads other than the calling one, by id.
QMap<QString, qint64> otherThreadsSwitches() {
  QMap<QString, qint64> switches;
  // The entries of /proc/self/task are named by kernel thread id, so the caller's own id has to
  // come from gettid to be matched against them.
  const QString self = QString::number(::syscall(SYS_gettid));
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (task == self) continue;
    QFile status(tasks.filePath(task + QStringLiteral("/status")));
    if (!status.open(QIODevice::ReadOnly)) continue;  // gone meanwhile
    qint64 count = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
      // Matches both the voluntary and the nonvoluntary line of the status file, so the count
      // rises whichever way the thread left the processor.
      if (line.contains("ctxt_switches:")) count += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    switches[task] = count;
  }
  return switches;
}

}  // namespace

TEST(DrawingHelpers, FindsTheJpegEncoderOnly) {
  QByteArray format = "untouched";
  EXPECT_GE(FindImageEncoder(QStringLiteral("image/jpeg"), &format), 0);
  EXPECT_TRUE(QImageWriter::supportedImageFormats().contains(format));
  format = "untouched";
  // A failed search returns -1 and must leave the caller's format as it was. The upper-case query
  // below shows that the type is matched by case, and that no format need be passed for a search
  // that fails.
  EXPECT_EQ(FindImageEncoder(QStringLiteral("image/x-nothing"), &format), -1);
  EXPECT_EQ(format, QByteArray("untouched"));
  EXPECT_EQ(FindImageEncoder(QStringLiteral("IMAGE/JPEG"), nullptr), -1);
}

TEST(DrawingHelpers, ThumbnailIsExactlyTheSizeAskedOrNothing) {
  QTemporaryDir dir;
  // Three times as wide as high, so a result scaled to fit would come out as 40 by 13 and fail the
  // size check.
  QImage wide(300, 100, QImage::Format_RGB32);
  wide.fill(Qt::red);
  ASSERT_TRUE(wide.save(dir.filePath(QStringLiteral("wide.png"))));
  EXPECT_TRUE(SaveJpegThumbnail(dir.filePath(QStringLiteral("wide.png")),
                                dir.filePath(QStringLiteral("t.jpg")), 40, 40));
  const QImage thumb(dir.filePath(QStringLiteral("t.jpg")));
  EXPECT_EQ(thumb.size(), QSize(40, 40));

  // Two ways to fail: a source that does not exist, which must leave no target file behind, and a
  // target folder that does not exist.
  EXPECT_FALSE(SaveJpegThumbnail(dir.filePath(QStringLiteral("none.png")),
                                 dir.filePath(QStringLiteral("n.jpg")), 40, 40));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("n.jpg"))));
  EXPECT_FALSE(SaveJpegThumbnail(dir.filePath(QStringLiteral("wide.png")),
                                 dir.filePath(QStringLiteral("no/dir/x.jpg")), 40, 40));
}

// The far boxes end one pixel short of the rectangle's width and height: for diameter 10 in 100 by
// 40, 89 + 10 = 99 and 29 + 10 = 39. For diameter 20 three of the boxes are 21 wide, so 78 + 21 =
// 99 still holds.
TEST(DrawingHelpers, RoundRectCornerBoxes) {
  const struct {
    int diameter;
    QRect rect;
    std::array<QRectF, 4> boxes;
  } cases[] = {
      {20,
       QRect(0, 0, 100, 40),
       {QRectF(0, 0, 20, 20), QRectF(78, 0, 21, 21), QRectF(78, 18, 21, 21), QRectF(0, 18, 21, 21)}},
      {10,
       QRect(0, 0, 100, 40),
       {QRectF(0, 0, 10, 10), QRectF(89, 0, 10, 10), QRectF(89, 29, 10, 10), QRectF(0, 29, 10, 10)}},
      // Wider than the rectangle is high: the height is the diameter (half-round ends).
      {60,
       QRect(5, 7, 100, 30),
       {QRectF(5, 7, 30, 30), QRectF(74, 7, 30, 30), QRectF(74, 6, 30, 30), QRectF(5, 6, 30, 30)}},
  };
  for (const auto& c : cases) {
    const auto boxes = RoundRectArcBoxes(c.diameter, c.rect);
    // The corners come clockwise from the top left: top left, top right, bottom right, bottom
    // left.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(boxes[i], c.boxes[i]) << "diameter " << c.diameter << " corner " << i;
  }
}

TEST(DrawingHelpers, RoundRectIsFilledThenOutlined) {
  QImage image = canvas(100, 40);
  QPainter painter(&image);
  DrawRoundRect(painter, QBrush(QColor(0, 0, 255)), 2, QRect(0, 0, 100, 40), qRgb(255, 0, 0), 10);
  painter.end();
  EXPECT_EQ(image.pixel(50, 20), qRgb(0, 0, 255));  // inside: the brush
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);          // the rounded corner stays empty
  EXPECT_EQ(image.pixel(50, 0), qRgb(255, 0, 0));   // the edge: the pen over the fill
}

TEST(DrawingHelpers, BlitCopiesOnlyTheAskedAreaAndReplacesWhatWasThere) {
  QImage source = canvas(10, 10);
  // Half-transparent on purpose: blended over white it would give an opaque pale green, so finding
  // the source's own pixel proves a replacement.
  source.fill(QColor(0, 255, 0, 128));
  QImage target(20, 20, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::white);
  QPainter painter(&target);
  // Four columns from x = 5 reach x = 8. The thirty rows asked for are cut to the source's ten,
  // which reach y = 14.
  BlitBitmapToDC(5, 5, 4, 30, source, painter);
  painter.end();
  EXPECT_EQ(target.pixel(5, 5), source.pixel(0, 0));  // replaced, not blended over white
  EXPECT_EQ(target.pixel(8, 14), source.pixel(0, 0));
  EXPECT_EQ(target.pixel(9, 5), qRgb(255, 255, 255));   // beyond the width
  EXPECT_EQ(target.pixel(5, 15), qRgb(255, 255, 255));  // beyond the picture
}

// The fill is blue and the glow red, so each can be looked for separately; the fill must show at
// every glow size.
TEST(DrawingHelpers, OutlinedTextGlowsOnlyWithAGlowOfTwoOrMore) {
  const QFont font = dejaVuSans(28);
  const QRgb glow = qRgb(255, 0, 0);
  const QRgb fill = qRgb(0, 0, 255);
  const struct {
    int glowSize;
    bool glows;
  } cases[] = {{0, false}, {1, false}, {2, true}, {4, true}};
  for (const auto& c : cases) {
    QImage image = canvas(160, 50);
    QPainter painter(&image);
    DrawOutlinedText(painter, QStringLiteral("HOME"), QBrush(QColor(fill)), c.glowSize, glow, font,
                     Qt::AlignCenter, QRectF(0, 0, 160, 50));
    painter.end();
    EXPECT_TRUE(showsColour(image, true)) << c.glowSize;
    EXPECT_EQ(showsColour(image, false), c.glows) << c.glowSize;
  }
}

TEST(DrawingHelpers, OutlinedTextGivesThePixelsOfBlendingEachStrokeOnThePainter) {
  const QFont clockFont = dejaVuSans(14, true);
  const QFont titleFont = dejaVuSans(31);
  const QRgb clockGlow = qRgba(255, 255, 255, 150);
  const struct {
    QString text;
    const QFont* font;
    int glowSize;
    QRgb glow;
    QBrush fill;
    QImage::Format format;
    QPoint offset;   // the painter's translation
    QRect clip;      // empty: none
  } cases[] = {
      {QStringLiteral("12:34:56"), &clockFont, 4, clockGlow, QBrush(QColor(20, 30, 40)),
       QImage::Format_ARGB32_Premultiplied, {}, {}},
      {QStringLiteral("07:59:00 PM"), &clockFont, 4, clockGlow, QBrush(QColor(200, 10, 40, 180)),
       QImage::Format_RGB32, {3, -2}, {}},
      {QStringLiteral("Wy@g Qj"), &titleFont, 7, qRgba(0, 255, 80, 90), QBrush(Qt::black),
       QImage::Format_ARGB32_Premultiplied, {-5, 4}, QRect(30, 0, 90, 60)},
      {QStringLiteral("HOME"), &titleFont, 2, qRgb(255, 0, 0), QBrush(Qt::blue),
       QImage::Format_ARGB32_Premultiplied, {}, {}},
      {QStringLiteral("HOME"), &titleFont, 1, qRgb(255, 0, 0), QBrush(Qt::blue), QImage::Format_RGB32, {}, {}},
      {QStringLiteral("HOME"), &titleFont, 0, qRgb(255, 0, 0), QBrush(Qt::blue),
       QImage::Format_ARGB32_Premultiplied, {1, 1}, {}},
  };
  for (const auto& c : cases) {
    const QImage background = shadedBackground(200, 60, c.format);
    const QRectF layout(0, 0, 200, 60);
    // Applied to both painters so that they start alike. The clip is set after the translation and
    // moves with it: x from 30 to 119 under an offset of -5 covers columns 25 to 114.
    const auto prepared = [&](QPainter& painter) {
      painter.translate(c.offset);
      if (!c.clip.isEmpty()) painter.setClipRect(c.clip);
    };
    QImage expected = background;
    {
      QPainter painter(&expected);
      prepared(painter);
      drawOutlinedByBlending(painter, c.text, c.fill, c.glowSize, c.glow, *c.font, layout);
    }
    QImage drawn = background;
    {
      QPainter painter(&drawn);
      prepared(painter);
      DrawOutlinedText(painter, c.text, c.fill, c.glowSize, c.glow, *c.font, Qt::AlignCenter, layout);
      // The helper must hand the painter back in the default composition mode, with antialiasing
      // on as the reference leaves it, so later drawing by the caller is not affected by how the
      // text was made.
      EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver) << c.text.toStdString();
      EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing)) << c.text.toStdString();
    }
    // Without this, two pictures with no text on them would pass as equal.
    ASSERT_NE(drawn, background) << c.text.toStdString();
    EXPECT_EQ(drawn, expected) << c.text.toStdString() << " glow " << c.glowSize;
  }
}

TEST(DrawingHelpers, OutlinedClockTextWakesNoOtherThread) {
  // A clock tick's text over a list's width: small, but blended straight on it spreads its spans
  // over Qt's pool threads, started here or woken if some earlier drawing left them.
  const QFont font = dejaVuSans(14, true);
  // The ticks are drawn over one another on the same band: only the threads matter here, not the
  // picture.
  QImage band = shadedBackground(1024, 60, QImage::Format_ARGB32_Premultiplied);
  // Some other thread of the test program may wake on its own at any time: one of a few spans of
  // ticks must pass with none waking, as none does when the drawing stays on this thread.
  QStringList woken;
  // The first span without a wake ends the loop and passes; the test fails only if all five spans
  // saw another thread run.
  for (int attempt = 0; attempt < 5; ++attempt) {
    woken.clear();
    const QMap<QString, qint64> before = otherThreadsSwitches();
    for (int second = 0; second < 20; ++second) {
      QPainter painter(&band);
      DrawOutlinedText(painter, QStringLiteral("12:34:%1").arg(second, 2, 10, QLatin1Char('0')),
                       QBrush(QColor(20, 30, 40)), 4, qRgba(255, 255, 255, 150), font, Qt::AlignCenter,
                       QRectF(0, 0, 1024, 60));
    }
    const QMap<QString, qint64> after = otherThreadsSwitches();
    // A thread that ends meanwhile is not counted; one that ran or began is.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
      // A thread missing from the first snapshot reads as -1, which no count can equal, so a newly
      // started one is reported too.
      if (before.value(it.key(), -1) != it.value()) woken << it.key();
    }
    if (woken.isEmpty()) break;
  }
  EXPECT_TRUE(woken.isEmpty()) << "threads woken: " << woken.join(QLatin1Char(' ')).toStdString();
}

// Drawing the text after only where OutlinedPathChange says, over what the text before left, gives
// the picture of drawing the text after whole; characters that stay in place are left out of it.
TEST(DrawingHelpers, RedrawingTheOutlineChangeGivesTheWholeNewText) {
  const QFont clockFont = dejaVuSans(14, true);
  const QFont bigFont = dejaVuSans(31);
  const QRgb glow = qRgba(255, 255, 255, 150);
  const QBrush fill(QColor(20, 30, 40));
  // Left alignment keeps "Wall 8" in place when the "@" comes or goes, so only the end may change.
  // With centring, a change in width shifts every character.
  const struct {
    const char* before;
    const char* after;
    const QFont* font;
    Qt::Alignment alignment;
    int glowSize;
    int mostChangedWidth;  // -1: no change at all
  } cases[] = {
      {"12:34:56", "12:34:57", &clockFont, Qt::AlignCenter, 4, 24},
      {"12:34:59", "12:35:00", &clockFont, Qt::AlignCenter, 4, 50},
      {"09:59:59", "10:00:00", &clockFont, Qt::AlignCenter, 4, 200},
      {"12:34:56", "12:34:56", &clockFont, Qt::AlignCenter, 4, -1},
      {"Will 8@", "Wall 8@", &bigFont, Qt::AlignCenter, 7, 200},  // the width changes: all moves
      {"Wall 8", "Wall 8@", &bigFont, Qt::AlignLeft | Qt::AlignVCenter, 7, 50},
      {"Wall 8@", "Wall 8", &bigFont, Qt::AlignLeft | Qt::AlignVCenter, 7, 50},
      {"Wall 8@", "", &bigFont, Qt::AlignLeft | Qt::AlignVCenter, 7, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    const QImage background = shadedBackground(200, 60, QImage::Format_ARGB32_Premultiplied);
    const QRectF layout(0, 0, 200, 60);
    const QPainterPath before = OutlinedTextPath(QString::fromUtf8(c.before), *c.font, c.alignment, layout);
    const QPainterPath after = OutlinedTextPath(QString::fromUtf8(c.after), *c.font, c.alignment, layout);
    const QRect change = OutlinedPathChange(before, after, c.glowSize);
    if (c.mostChangedWidth < 0) {
      EXPECT_TRUE(change.isEmpty());
      continue;
    }
    ASSERT_FALSE(change.isEmpty());
    // The limit is for the characters alone; the glow adds room on both sides. For a limit of 24
    // and a glow of 4 that is 24 + 2 * 6 = 36 pixels.
    EXPECT_LE(change.width(), c.mostChangedWidth + 2 * (c.glowSize + 2));
    QImage whole = background;
    {
      QPainter painter(&whole);
      DrawOutlinedPath(painter, after, fill, c.glowSize, glow);
    }
    QImage redrawn = background;
    {
      QPainter painter(&redrawn);
      DrawOutlinedPath(painter, before, fill, c.glowSize, glow);
      // The clip has to come before the background is put back: otherwise the whole old text would
      // be wiped, and a change area that is too small would go unnoticed.
      painter.setClipRect(change);
      // Source copies the background's pixels over the old text instead of blending them. The mode
      // is still set when the new text is drawn, so the match also needs DrawOutlinedPath to blend
      // whatever mode it finds.
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(0, 0, background);
      DrawOutlinedPath(painter, after, fill, c.glowSize, glow);
    }
    EXPECT_EQ(redrawn, whole);
  }
}
