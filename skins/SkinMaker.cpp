// Packs a shipped skin or the icon archive. The skins' artwork is drawn here
// from gradients and shapes, so the repository holds no pictures; the icon
// bars' pictures come from an installed icon theme (IconArt).
//
//   SkinMaker skin <out.zip> <folder with positions.ini> <hue 0-359>
//   SkinMaker icons <out.zip> [<icon theme folder>]
//   SkinMaker info <out.png> <version> <news text file> <settings key> <icon theme folder>
//   SkinMaker tray <out folder>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <tuple>

#include "platform/zip/ZipWriter.h"
#include "skins/IconArt.h"
#include "skins/NewsPicture.h"

namespace {

// The 90 is the quality for JPG; PNG is lossless, so there the number only trades file size
// against speed. The bytes stay in memory, ready for add() to put into an archive.
QByteArray encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, 90);
  return bytes;
}

// Wraps the hue, because callers shift it by fixed steps: a skin of hue 300 with its contrast
// colour at + 180 gives 480 % 360 = 120. The remainder keeps its sign in C++, so the hue passed in
// must not be negative; saturation, value and alpha must already lie in 0-255.
QColor tone(int hue, int saturation, int value, int alpha = 255) {
  return QColor::fromHsv(hue % 360, saturation, value, alpha);
}

QImage gradient(QSize size, const QColor& from, const QColor& to, bool vertical = true) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels and painting blends with what is there, so the picture
  // is cleared first; the drawing functions below repeat this step.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // The end point alone sets the direction: (0, height) runs the colours downwards, (width, 0)
  // runs them across.
  QLinearGradient fill(0, 0, vertical ? 0 : size.width(), vertical ? size.height() : 0);
  fill.setColorAt(0, from);
  fill.setColorAt(1, to);
  painter.fillRect(image.rect(), fill);
  return image;
}

QImage background(int hue) {
  // Opaque, so it decodes and stretches without an alpha channel.
  QImage image = gradient(QSize(1024, 768), tone(hue, 160, 70), tone(hue + 30, 200, 20))
                     .convertToFormat(QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Soft rings for depth.
  for (int i = 0; i < 6; ++i) {
    // The centres step right by 160 while the height cycles through 120, 340 and 560: (150, 120),
    // (310, 340), (470, 560), then (630, 120) again at the top.
    QRadialGradient glow(QPointF(150 + i * 160, 120 + (i % 3) * 220), 180);
    glow.setColorAt(0, tone(hue + i * 12, 120, 160, 60));
    // The rim must have alpha 0: beyond its radius a gradient carries on its last colour, so
    // filling the whole picture leaves everything outside the 180 pixel circle as it was.
    glow.setColorAt(1, tone(hue, 0, 0, 0));
    painter.fillRect(image.rect(), glow);
  }
  painter.setPen(QPen(tone(hue + 180, 80, 200, 90), 3));
  // Both lines sit at heights fixed for the 1024 x 768 picture, so a background of another size
  // needs them moved.
  painter.drawLine(0, 240, 1024, 240);
  painter.drawLine(0, 750, 1024, 750);
  return image;
}

// The upper edge is lighter by 40, so value must stay at 215 or below; callers pass 60 to 150. The
// colour varies only from top to bottom, so a piece can be widened without a visible seam.
QImage rowPiece(int hue, int value, QSize size, bool rounded) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, 0, size.height());
  fill.setColorAt(0, tone(hue, 140, value + 40, 220));
  fill.setColorAt(1, tone(hue, 180, value, 220));
  painter.setBrush(fill);
  painter.setPen(Qt::NoPen);
  if (rounded) {
    // Drawn twice as wide as the picture, so the right half is clipped away and only the left
    // corners come out round. A 16 pixel piece gets a 32 pixel rectangle whose right corners begin
    // at 24, outside the picture.
    painter.drawRoundedRect(QRectF(0, 0, size.width() * 2, size.height()), 8, 8);
  } else {
    painter.drawRect(image.rect());
  }
  return image;
}

// Both directions use a triangle of 40 x 24 inside a 4 pixel margin. The over face differs in
// colour alone, paler and brighter, so swapping the two pictures moves nothing.
QImage arrow(int hue, bool up, bool over) {
  QImage image(QSize(48, 32), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  if (up) {
    path.moveTo(24, 4);
    path.lineTo(44, 28);
    path.lineTo(4, 28);
  } else {
    path.moveTo(4, 4);
    path.lineTo(44, 4);
    path.lineTo(24, 28);
  }
  path.closeSubpath();
  painter.fillPath(path, tone(hue, over ? 80 : 160, over ? 255 : 200));
  return image;
}

// A round badge with a simple glyph drawn from shapes.
// Glyph of the video songs' badge; the others cycle through four transport-like signs.
constexpr int kScreenGlyph = -1;

// The sign's measures are fractions of size, so it keeps its proportions. Only the plate's inset
// of 2 pixels is fixed; it holds the outer half of the rim's pen, about 0.7 pixel at size 32.
QImage badge(int size, int hue, int glyph) {
  QImage image(QSize(size, size), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QRadialGradient fill(QPointF(size * 0.35, size * 0.3), size * 0.7);
  fill.setColorAt(0, tone(hue, 90, 255));
  fill.setColorAt(1, tone(hue, 220, 150));
  painter.setBrush(fill);
  painter.setPen(QPen(tone(hue, 60, 255, 200), size / 24.0));
  painter.drawEllipse(QRectF(2, 2, size - 4, size - 4));
  painter.setBrush(QColor(255, 255, 255, 230));
  painter.setPen(Qt::NoPen);
  const double s = size;
  // Tested before the remainder below: -1 % 4 is -1 in C++, which would land in the default case
  // and draw a plain bar instead of the screen.
  if (glyph == kScreenGlyph) {
    // A screen on its stand: the sign of a video song, unlike any transport sign, so a row
    // never looks as if it were playing.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 230), s * 0.07));
    painter.drawRoundedRect(QRectF(s * 0.27, s * 0.3, s * 0.46, s * 0.32), s * 0.04, s * 0.04);
    painter.drawLine(QPointF(s * 0.4, s * 0.72), QPointF(s * 0.6, s * 0.72));
    return image;
  }
  // The signs repeat after four: glyph 4 draws the triangle of 0 again, and glyph 6 the disc of 2.
  switch (glyph % 4) {
    case 0:
      painter.drawPolygon(
          QPolygonF({QPointF(s * 0.38, s * 0.28), QPointF(s * 0.72, s * 0.5), QPointF(s * 0.38, s * 0.72)}));
      break;
    case 1:
      painter.drawRect(QRectF(s * 0.33, s * 0.3, s * 0.12, s * 0.4));
      painter.drawRect(QRectF(s * 0.55, s * 0.3, s * 0.12, s * 0.4));
      break;
    case 2:
      painter.drawEllipse(QRectF(s * 0.32, s * 0.32, s * 0.36, s * 0.36));
      break;
    default:
      painter.drawRect(QRectF(s * 0.3, s * 0.45, s * 0.4, s * 0.1));
      break;
  }
  return image;
}

// The skin buttons' pictures: a round plate with the command's sign, a face for each of the
// button's states.
enum class ButtonSign { Previous, Next, Pause, FullScreen };

// Draws with the brush and pen the caller has set, except for FullScreen, which switches to a
// stroke and leaves it on the painter; set both again before drawing anything after it. s is the
// picture's edge in pixels.
void drawSign(QPainter& painter, ButtonSign sign, double s) {
  // left is the triangle's left edge whichever way it points, so both directions are placed by the
  // same measure. At s = 100, triangle(33, false) has its tip at 33 and its base at 53.
  auto triangle = [&](double left, bool pointsRight) {
    const double tip = pointsRight ? left + s * 0.2 : left;
    const double base = pointsRight ? left : left + s * 0.2;
    painter.drawPolygon(QPolygonF({QPointF(base, s * 0.32), QPointF(tip, s * 0.5), QPointF(base, s * 0.68)}));
  };
  switch (sign) {
    case ButtonSign::Previous:
      painter.drawRect(QRectF(s * 0.26, s * 0.32, s * 0.07, s * 0.36));
      triangle(s * 0.33, false);
      triangle(s * 0.5, false);
      break;
    case ButtonSign::Next:
      // The mirror image of Previous: its bar at 0.26-0.33 becomes 0.67-0.74, and its triangles at
      // 0.33-0.53 and 0.5-0.7 become 0.47-0.67 and 0.3-0.5. Change the two signs together.
      triangle(s * 0.3, true);
      triangle(s * 0.47, true);
      painter.drawRect(QRectF(s * 0.67, s * 0.32, s * 0.07, s * 0.36));
      break;
    case ButtonSign::Pause:
      painter.drawRect(QRectF(s * 0.33, s * 0.3, s * 0.12, s * 0.4));
      painter.drawRect(QRectF(s * 0.55, s * 0.3, s * 0.12, s * 0.4));
      break;
    case ButtonSign::FullScreen: {
      // Four corners pointing out.
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(QColor(255, 255, 255, 230), s * 0.07, Qt::SolidLine, Qt::SquareCap));
      // The corners lie at a and b, and each has two arms of length l running along dx and dy
      // towards the other corners. At s = 100 the top right corner is (72, 28), with arms to (58,
      // 28) and (72, 42).
      const double a = s * 0.28;
      const double b = s * 0.72;
      const double l = s * 0.14;
      for (const auto& [x, y, dx, dy] : {std::tuple{a, a, 1, 1}, std::tuple{b, a, -1, 1},
                                         std::tuple{a, b, 1, -1}, std::tuple{b, b, -1, -1}}) {
        painter.drawLine(QPointF(x, y), QPointF(x + dx * l, y));
        painter.drawLine(QPointF(x, y), QPointF(x, y + dy * l));
      }
      break;
    }
  }
}

enum class ButtonFace { Normal, Over, Pressed, Disabled };

QImage buttonPicture(int size, int hue, ButtonSign sign, ButtonFace face) {
  QImage image(QSize(size, size), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The face is told by colour alone: Disabled is nearly grey, Over pale and at full brightness,
  // Pressed dark, and Normal keeps the defaults of 200 and 200. The plate's size and place stay
  // the same, so a button does not jump when its state changes.
  const int saturation = face == ButtonFace::Disabled ? 20 : face == ButtonFace::Over ? 120 : 200;
  const int value = face == ButtonFace::Pressed ? 110 : face == ButtonFace::Over ? 255 : 200;
  QRadialGradient fill(QPointF(size * 0.35, size * 0.3), size * 0.7);
  fill.setColorAt(0, tone(hue, saturation / 2, value));
  // The rim is darkened to three fifths of the centre: 255 becomes 153, 200 becomes 120 and 110
  // becomes 66.
  fill.setColorAt(1, tone(hue, saturation, value * 3 / 5));
  painter.setBrush(fill);
  painter.setPen(QPen(tone(hue, 60, 255, 200), size / 24.0));
  painter.drawEllipse(QRectF(2, 2, size - 4, size - 4));
  painter.setBrush(QColor(255, 255, 255, face == ButtonFace::Disabled ? 120 : 230));
  painter.setPen(Qt::NoPen);
  drawSign(painter, sign, size);
  return image;
}

// These names become archive members and also choose the look in makeSkin: "Selected" anywhere in
// a name gives the contrast hue, "Left" gives rounded corners. The order matters too, as the shade
// changes from one entry to the next.
const char* const kLibraryRows[] = {"Header",
                                    "SubItem-Center",
                                    "SubItem-Center-Last",
                                    "Normal-Left",
                                    "Normal-Right",
                                    "Normal-Center",
                                    "Selected-Left-Corner",
                                    "Selected-Right-Corner",
                                    "Selected-Center",
                                    "InActive-Selected-Left-Corner",
                                    "InActive-Selected-Right-Corner",
                                    "InActive-Selected-Center",
                                    "Top-Category-Center",
                                    "Top-Category-Left",
                                    "Top-Category-Right",
                                    "Bottom-Center",
                                    "Bottom-Left",
                                    "Bottom-Right"};
// The position of a name sets its hue and, except for Video, its sign, so a name put in the middle
// changes the look of those after it.
const char* const kLibraryIcons[] = {"Overlay", "Video",       "Karaoke", "Favorites",
                                     "Preview", "PreviewOver", "Stop",    "StopOver"};
// A name ending in "Center" gets a narrow plain slice, the others a wider piece with round left
// corners.
const char* const kDockPieces[] = {"DockLeftTop",    "DockLeftCenter",   "DockLeftBottom",
                                   "DockRightTop",   "DockRightCenter",  "DockRightBottom",
                                   "DockTopLeft",    "DockTopCenter",    "DockTopRight",
                                   "DockBottomLeft", "DockBottomCenter", "DockBottomRight"};

// Reports the failing member by name. Callers chain it behind ok, so after the first failure
// nothing more is added and only that one message appears.
bool add(ZipWriter& zip, const QString& name, const QByteArray& bytes) {
  if (zip.Add(name, bytes)) return true;
  std::fprintf(stderr, "SkinMaker: cannot add %s: %s\n", qPrintable(name), qPrintable(zip.LastError()));
  return false;
}

// Every skin carries the pictures; its layout's [Buttons] section says which buttons it has.
bool addButtonPictures(ZipWriter& zip, int hue) {
  const struct {
    const char* name;
    ButtonSign sign;
  } signs[] = {{"Previous", ButtonSign::Previous},
               {"Next", ButtonSign::Next},
               {"Pause", ButtonSign::Pause},
               {"FullScreen", ButtonSign::FullScreen}};
  const struct {
    const char* suffix;
    ButtonFace face;
  } faces[] = {{"", ButtonFace::Normal},
               {"Over", ButtonFace::Over},
               {"Pressed", ButtonFace::Pressed},
               {"Disabled", ButtonFace::Disabled}};
  bool ok = true;
  for (const auto& sign : signs) {
    for (const auto& face : faces) {
      const QString name =
          QStringLiteral("Buttons/%1%2.png").arg(QLatin1String(sign.name), QLatin1String(face.suffix));
      // The member's name is sign plus suffix, as in Buttons/PauseOver.png, sixteen in all. The
      // plates take the hue opposite the skin's, so they stand out from its background.
      ok = ok && add(zip, name, encode(buttonPicture(56, hue + 180, sign.sign, face.face), "PNG"));
    }
  }
  return ok;
}

bool makeSkin(const QString& out, const QString& folder, int hue) {
  // Opened before the archive is created, so a wrong folder is reported without starting an output
  // file.
  QFile positions(folder + QStringLiteral("/positions.ini"));
  if (!positions.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "SkinMaker: no positions.ini in %s\n", qPrintable(folder));
    return false;
  }
  ZipWriter zip;
  if (!zip.Create(out)) return false;
  bool ok = add(zip, QStringLiteral("positions.ini"), positions.readAll());
  // The lists' own fonts, written out so that "Reset skin" brings them back after an operator's
  // changes.
  const QByteArray fonts = QByteArrayLiteral(
      "[Library list]\r\n"
      "Font=Tahoma, -21, fsItalic, clWhite\r\n"
      "Shadow Font=Tahoma, -21, fsItalic, clBlack\r\n"
      "SubItem Font=Tahoma, -21, fsItalic, clWhite\r\n"
      "SubItem Shadow Font=Tahoma, -21, fsItalic, clBlack\r\n"
      "Category Font=Tahoma, -21, fsItalic, clLime\r\n"
      "Category Shadow Font=Tahoma, -21, fsItalic, clBlack\r\n"
      "Expanded Font=Tahoma, -21, fsItalic, clLime\r\n"
      "Expanded Shadow Font=Tahoma, -21, fsItalic, clBlack\r\n"
      "Count Font=Tahoma, -11, fsBold, clWhite\r\n"
      "A-Z Bar Font=Tahoma, -11, fsBold, clWhite\r\n"
      "A-Z Bar - Hot Font=Tahoma, -16, fsBold, clGreen\r\n"
      "\r\n[Songs list]\r\n"
      "Font=Tahoma, -21, fsItalic, clWhite\r\n"
      "Shadow Font=Tahoma, -21, fsItalic, clBlack\r\n"
      "\r\n[Queue]\r\n"
      "Queue Font=Tahoma, -21, fsItalic, clWhite\r\n"
      "Queue Shadow Font=Tahoma, -21, fsItalic, clBlack\r\n"
      "\r\n[Radio]\r\n"
      "Radio Font=Tahoma, -21, , clBlack\r\n");
  // Both members start out with the same fonts.
  ok = ok && add(zip, QStringLiteral("Fonts.ini"), fonts) &&
       add(zip, QStringLiteral("FontsWindowed.ini"), fonts);
  ok = ok && add(zip, QStringLiteral("BackGround.png"), encode(background(hue), "PNG"));
  // The top strip darkens downwards from value 120 to 40, and the bottom strip below runs the same
  // colours the other way round.
  ok = ok && add(zip, QStringLiteral("RadioTop.jpg"),
                 encode(gradient(QSize(1018, 40), tone(hue, 150, 120), tone(hue, 200, 40)), "JPG"));
  ok = ok && add(zip, QStringLiteral("RadioBottom.jpg"),
                 encode(gradient(QSize(1018, 40), tone(hue, 200, 40), tone(hue, 150, 120)), "JPG"));
  const char* const dialogs[] = {"Settings.jpg", "Ripper.jpg", "Help.jpg"};
  // Tells the dialogs apart by hue: a skin of hue 200 gets 200, 220 and 240.
  int shift = 0;
  for (const char* dialog : dialogs) {
    const QImage picture = gradient(QSize(800, 600), tone(hue + shift, 120, 90), tone(hue + shift, 200, 25));
    ok = ok && add(zip, QString::fromLatin1(dialog), encode(picture, "JPG"));
    shift += 20;
  }
  int value = 60;
  for (const char* row : kLibraryRows) {
    const QString name = QString::fromLatin1(row);
    // True for the "InActive-Selected" names as well, so they get the same colours as the active
    // ones.
    const bool selected = name.contains(QStringLiteral("Selected"));
    const QImage piece = rowPiece(selected ? hue + 180 : hue, selected ? 150 : value, QSize(16, 40),
                                  name.contains(QStringLiteral("Left")));
    ok = ok &&
         add(zip, QStringLiteral("LibraryGraphics/") + name + QStringLiteral(".png"), encode(piece, "PNG"));
    // Keeps the value within 60-99 while varying it between neighbours: 60, then 60 + 67 % 40 =
    // 87, then 60 + 94 % 40 = 74. It moves on for selected rows too, though these use the fixed
    // 150.
    value = 60 + (value + 7) % 40;
  }
  const struct {
    const char* name;
    bool up;
    bool over;
  } arrows[] = {{"PageUp", true, false},
                {"PageUpOver", true, true},
                {"PageDown", false, false},
                {"PageDownOver", false, true}};
  for (const auto& a : arrows) {
    ok = ok && add(zip, QStringLiteral("LibraryGraphics/%1.png").arg(QLatin1String(a.name)),
                   encode(arrow(hue, a.up, a.over), "PNG"));
  }
  int glyph = 0;
  for (const char* icon : kLibraryIcons) {
    // Video takes the screen sign, but glyph still counts it, so Karaoke after it has glyph 2, the
    // disc, and a hue shifted by 80.
    const int sign = qstrcmp(icon, "Video") == 0 ? kScreenGlyph : glyph;
    ok = ok && add(zip, QStringLiteral("LibraryGraphics/%1.png").arg(QLatin1String(icon)),
                   encode(badge(32, hue + 40 * glyph, sign), "PNG"));
    ++glyph;
  }
  for (const auto& [folderName, edge] : {std::pair{"small", 48}, std::pair{"large", 64}}) {
    for (const char* piece : kDockPieces) {
      const QString name = QString::fromLatin1(piece);
      const bool centre = name.endsWith(QStringLiteral("Center"));
      // Centre slices are 4 pixels wide; the others are a quarter of the edge, so 12 x 48 in the
      // small set and 16 x 64 in the large one.
      const QImage image = rowPiece(hue + 10, 90, QSize(centre ? 4 : edge / 4, edge), !centre);
      ok = ok && add(zip, QStringLiteral("Dock/%1/%2.png").arg(QLatin1String(folderName), name),
                     encode(image, "PNG"));
    }
  }
  ok = ok && addButtonPictures(zip, hue);
  // Finish is reached only when every member went in; after a failed add the answer is false and
  // the archive stays unfinished.
  return ok && zip.Finish();
}

// The news panel's picture, built into the program: the gear is the settings icon the icon bar shows.
bool makeNewsPicture(const QStringList& args) {
  QString why;
  NewsPicture::Text text;
  text.name = QStringLiteral("The Qorvane");
  text.version = args[3];
  text.news = NewsPicture::ReadNews(args[4], &why);
  text.settingsKey = args[5];
  // Also catches a file that was read but holds nothing except blank lines and "#" lines.
  if (text.news.isEmpty()) {
    std::fprintf(stderr, "SkinMaker: no news in %s %s\n", qPrintable(args[4]), qPrintable(why));
    return false;
  }
  const IconArt art(args[6]);
  for (const IconArt::Entry& entry : IconArt::Entries()) {
    // The slash makes the whole file name match, so a member whose name merely ends in
    // "Settings.png" is not taken.
    if (QString::fromLatin1(entry.member).endsWith(QStringLiteral("/Settings.png"))) {
      text.settingsIcon = art.Render(entry, &why);
    }
  }
  // Null when no entry matched or when the theme's icon could not be rendered. Draw accepts a null
  // icon, so this check is what makes the gear compulsory.
  if (text.settingsIcon.isNull()) {
    std::fprintf(stderr, "SkinMaker: no settings icon: %s\n", qPrintable(why));
    return false;
  }
  const NewsPicture::Drawn drawn = NewsPicture::Draw(text);
  // Points without room are a failure: with 7 points of which 5 fit, the message says so and no
  // picture is written.
  if (drawn.newsShown < text.news.size()) {
    std::fprintf(stderr, "SkinMaker: only %d of %d news points fit the picture\n", drawn.newsShown,
                 int(text.news.size()));
    return false;
  }
  return drawn.image.save(args[2], "PNG");
}

// The tray icon's animation: a record turning a step a frame, its label's
// mark and the sheen going round with it. Frame 4 is the still picture.
constexpr int kTrayFrames = 8;
// The radii in trayFrame are partly plain pixel numbers for this edge, so another edge needs them
// adjusted.
constexpr int kTrayEdge = 32;

QImage trayFrame(int frame) {
  QImage image(QSize(kTrayEdge, kTrayEdge), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double c = kTrayEdge / 2.0;
  painter.translate(c, c);
  // The origin must move to the centre first, or the turn would swing the record around the
  // picture's corner. Frame 1 is turned by 45 degrees and frame 4 by 180; the round shapes look
  // the same, only the sheen and the mark travel.
  painter.rotate(360.0 * frame / kTrayFrames);
  painter.setPen(QPen(tone(210, 40, 230), 1.2));
  painter.setBrush(tone(220, 60, 35));
  painter.drawEllipse(QPointF(0, 0), c - 1, c - 1);
  // Grooves.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(tone(220, 30, 90), 0.8));
  for (double r : {12.0, 9.5}) painter.drawEllipse(QPointF(0, 0), r, r);
  // The sheen: one bright wedge, so no two frames look alike.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 110));
  // Qt counts pie angles in sixteenths of a degree, so this wedge starts at 60 degrees and spans
  // 35. The label painted next covers its inner part.
  painter.drawPie(QRectF(-c + 2, -c + 2, kTrayEdge - 4, kTrayEdge - 4), 60 * 16, 35 * 16);
  // The label and its mark.
  painter.setBrush(tone(30, 220, 250));
  painter.drawEllipse(QPointF(0, 0), 6.5, 6.5);
  painter.setBrush(tone(0, 200, 150));
  // With its centre 4 from the middle and a radius of 1.8 the mark covers 2.2 to 5.8, inside the
  // label's 6.5 and clear of the hole's 1.3.
  painter.drawEllipse(QPointF(0, -4), 1.8, 1.8);
  painter.setBrush(QColor(20, 20, 20));
  painter.drawEllipse(QPointF(0, 0), 1.3, 1.3);
  return image;
}

// Writes Tray0.png to Tray7.png and stops at the first failure, leaving the frames already saved
// in the folder.
bool makeTrayFrames(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  for (int frame = 0; frame < kTrayFrames; ++frame) {
    if (!trayFrame(frame).save(QDir(folder).filePath(QStringLiteral("Tray%1.png").arg(frame)), "PNG")) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the application object, which picks its platform plugin on construction;
  // offscreen lets the tool run on a build machine without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  bool ok = false;
  // The sizes count the program's own name, so skin with three arguments makes 5. The size is
  // tested first, which keeps args[1] from being read when it is not there.
  if (args.size() == 5 && args[1] == QStringLiteral("skin")) {
    QDir().mkpath(QFileInfo(args[2]).absolutePath());
    ok = makeSkin(args[2], args[3], args[4].toInt());
  } else if (args.size() == 7 && args[1] == QStringLiteral("info")) {
    // Saving an image does not create missing folders, so the output's folder is made beforehand.
    QDir().mkpath(QFileInfo(args[2]).absolutePath());
    ok = makeNewsPicture(args);
  } else if (args.size() == 3 && args[1] == QStringLiteral("tray")) {
    ok = makeTrayFrames(args[2]);
  } else if ((args.size() == 3 || args.size() == 4) && args[1] == QStringLiteral("icons")) {
    QDir().mkpath(QFileInfo(args[2]).absolutePath());
    // The theme folder is optional here; without a fourth entry value() falls back to IconArt's
    // default.
    const IconArt art(args.value(3, QString::fromLatin1(IconArt::kDefaultTheme)));
    QString why;
    ok = art.WriteArchive(args[2], &why);
    if (!ok) std::fprintf(stderr, "SkinMaker: %s\n", qPrintable(why));
  } else if (args.size() == 5 && args[1] == QStringLiteral("appicons")) {
    const IconArt art(args[4]);
    QString why;
    ok = art.WriteProgramIcons(args[2], args[3], &why);
    if (!ok) std::fprintf(stderr, "SkinMaker: %s\n", qPrintable(why));
  } else {
    std::fprintf(stderr,
                 "usage: SkinMaker skin <out.zip> <folder> <hue> | icons <out.zip> [<theme folder>] | "
                 "info <out.png> <version> <news file> <settings key> <theme folder> | tray <out folder> | "
                 "appicons <out folder> <name> <theme folder>\n");
    return 2;
  }
  // Follows any more exact message printed above. The exit code is 1 for failed work and 2 for a
  // wrong command line.
  if (!ok) std::fprintf(stderr, "SkinMaker: writing %s failed\n", qPrintable(args.value(2)));
  return ok ? 0 : 1;
}
