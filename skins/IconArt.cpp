#include "skins/IconArt.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRadialGradient>
#include <array>
#include <vector>

#include "platform/zip/ZipWriter.h"

namespace {

using Look = IconArt::Look;

// Names are Adwaita's; each was picked for what a guest should read from it,
// not for what the desktop uses it for.
constexpr std::array<IconArt::Entry, 20> kEntries = {{
    // The command bar.
    {"Icons/64x64/Settings.png", 64, "emblem-system", nullptr, Look::Rest, "a gear: the settings"},
    {"Icons/64x64/Next.png", 64, "media-skip-forward", nullptr, Look::Rest, "skip to the next song"},
    {"Icons/64x64/Pause.png", 64, "media-playback-pause", nullptr, Look::Rest, "pause and resume"},
    {"Icons/64x64/Random.png", 64, "media-playlist-shuffle", nullptr, Look::Rest, "songs picked by chance"},
    {"Icons/64x64/Search.png", 64, "system-search", nullptr, Look::Rest, "a magnifier: find songs"},
    {"Icons/64x64/ClearPlaylist.png", 64, "edit-clear-all", nullptr, Look::Rest,
     "a crossed-out stack: empty the queue"},
    {"Icons/64x64/Playlist.png", 64, "view-list", nullptr, Look::Rest, "a list: the playlists"},
    // The theme has no radio set; its radio waves say "on the air".
    {"Icons/64x64/Radio.png", 64, "network-wireless", nullptr, Look::Rest, "radio waves: internet radio"},
    {"Icons/64x64/CD-Ripper.png", 64, "media-optical-cd-audio", nullptr, Look::Rest,
     "an audio CD: copy a disc"},
    {"Icons/64x64/Visualization.png", 64, "applications-multimedia", nullptr, Look::Rest,
     "film and a note: pictures to the music"},
    {"Icons/64x64/Volume.png", 64, "audio-volume-medium", nullptr, Look::Rest, "a loudspeaker: the volume"},
    // Three loudspeakers side by side would only differ in their waves; the
    // sign in the corner tells the steps apart at a glance.
    {"Icons/64x64/VolumeUp.png", 64, "audio-volume-high", "value-increase", Look::Rest, "louder"},
    {"Icons/64x64/VolumeDown.png", 64, "audio-volume-low", "value-decrease", Look::Rest, "softer"},
    // The exit bar.
    {"Icons/64x64/Help.png", 64, "dialog-question", nullptr, Look::Rest, "a question mark: help"},
    {"Icons/64x64/Minimize.png", 64, "window-minimize", nullptr, Look::Rest, "put the window away"},
    {"Icons/64x64/Exit.png", 64, "application-exit", nullptr, Look::Rest, "a door: leave the program"},
    {"Icons/64x64/Sleep.png", 64, "weather-clear-night", nullptr, Look::Rest, "the moon: the sleep timer"},
    {"Icons/64x64/Shutdown.png", 64, "system-shutdown", nullptr, Look::Rest,
     "the power sign: switch the computer off"},
    // The library's search button, at rest and under the finger.
    {"Icons/32x32/LibrarySearch.png", 32, "system-search", nullptr, Look::Rest, "a magnifier: search"},
    {"Icons/32x32/LibrarySearchOver.png", 32, "system-search", nullptr, Look::Over,
     "a magnifier, lit: search pressed"},
}};

// The glyph's share of the member's edge: 40 of 64 pixels keeps the widest
// glyphs inside the plate's circle with a margin for the rim.
constexpr double kGlyphShare = 0.625;

struct Colours {
  QColor glyph;
  QColor plateTop;
  QColor plateBottom;
  QColor rim;
};

Colours coloursOf(Look look) {
  if (look == Look::Over) {
    // Pressed: the plate lights up and the glyph goes dark, so the change
    // shows even to someone who cannot tell colours apart.
    return {QColor(24, 28, 34), QColor(255, 255, 255, 235), QColor(214, 222, 232, 220),
            QColor(255, 255, 255, 255)};
  }
  return {QColor(244, 246, 248), QColor(255, 255, 255, 70), QColor(255, 255, 255, 22),
          QColor(255, 255, 255, 120)};
}

// The mask's alpha in one colour; the theme's dimmed parts (the quieter
// waves of a loudspeaker) keep their lower alpha. Done pixel by pixel: a
// source-in fill of the raster engine leaves the colour unpremultiplied at
// the glyph's soft edges, which shows as bright fringes.
QImage tinted(const QImage& mask, int edge, const QColor& colour) {
  QImage glyph = mask.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < glyph.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
    for (int x = 0; x < glyph.width(); ++x) {
      line[x] = qRgba(colour.red(), colour.green(), colour.blue(), qAlpha(line[x]) * colour.alpha() / 255);
    }
  }
  return glyph;
}

QByteArray png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace

std::span<const IconArt::Entry> IconArt::Entries() { return kEntries; }

IconArt::Entry IconArt::ProgramIcon(int size) {
  return {"the program", size, "emblem-music", nullptr, Look::Rest, "a note: the jukebox"};
}

bool IconArt::WriteProgramIcons(const QString& folder, const QString& name, QString* why) const {
  for (const int size : kProgramIconSizes) {
    const QImage picture = Render(ProgramIcon(size), why);
    if (picture.isNull()) return false;
    const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    const QString file = apps + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!QDir().mkpath(apps) || !picture.save(file, "PNG")) {
      if (why) *why = QStringLiteral("cannot write %1").arg(file);
      return false;
    }
  }
  return true;
}

QString IconArt::Find(const QString& icon) const {
  const QString sizeFolder = QStringLiteral("%1/%2x%2").arg(theme_).arg(kSourceSize);
  const QString file = icon + QStringLiteral("-symbolic.symbolic.png");
  // The theme sorts its icons into contexts (actions, devices, status, ...);
  // a name is unique across them.
  const QStringList contexts = QDir(sizeFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& context : contexts) {
    const QFileInfo candidate(sizeFolder + QLatin1Char('/') + context + QLatin1Char('/') + file);
    if (candidate.isFile()) return candidate.filePath();
  }
  return {};
}

QImage IconArt::LoadMask(const char* icon, QString* why) const {
  const QString name = QString::fromLatin1(icon);
  const QString path = Find(name);
  if (path.isEmpty()) {
    if (why) {
      *why = QStringLiteral("the icon theme %1 has no %2 (looked for %3x%3/*/%2-symbolic.symbolic.png)")
                 .arg(theme_, name)
                 .arg(kSourceSize);
    }
    return {};
  }
  QImage mask(path);
  if (mask.isNull() && why) *why = QStringLiteral("%1 does not decode as a picture").arg(path);
  return mask;
}

QImage IconArt::Render(const Entry& entry, QString* why) const {
  const QImage mask = LoadMask(entry.icon, why);
  if (mask.isNull()) return {};
  QImage badgeMask;
  if (entry.badge) {
    badgeMask = LoadMask(entry.badge, why);
    if (badgeMask.isNull()) return {};
  }
  const Colours colours = coloursOf(entry.look);
  const double s = entry.size;
  QImage picture(entry.size, entry.size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);

  // The plate: a dark disc under a light sheen, so the glyph reads on the
  // dark and the light parts of any skin's background.
  const double rim = s / 32.0;
  const QRectF disc(rim / 2 + 0.5, rim / 2 + 0.5, s - rim - 1, s - rim - 1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 90));
  painter.drawEllipse(disc);
  QRadialGradient sheen(QPointF(s * 0.5, s * 0.2), s * 0.85);
  sheen.setColorAt(0, colours.plateTop);
  sheen.setColorAt(1, colours.plateBottom);
  painter.setBrush(sheen);
  painter.setPen(QPen(colours.rim, rim));
  painter.drawEllipse(disc);

  const int box = int(s * kGlyphShare + 0.5);
  const QImage glyph = tinted(mask, box, colours.glyph);
  const QPointF corner((s - glyph.width()) / 2, (s - glyph.height()) / 2);
  painter.drawImage(corner, glyph);

  if (!badgeMask.isNull()) {
    // A round token in the glyph's colour with the sign cut out in the
    // plate's dark, ringed so it stands off the glyph beneath it.
    const double diameter = box * 0.55;
    const QPointF centre(s * 0.5 + box * 0.34, s * 0.5 + box * 0.30);
    const QRectF token(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    painter.setPen(QPen(QColor(24, 28, 34), rim * 1.5));
    painter.setBrush(colours.glyph);
    painter.drawEllipse(token);
    const QImage sign = tinted(badgeMask, int(diameter * 0.8), QColor(24, 28, 34));
    painter.drawImage(QPointF(centre.x() - sign.width() / 2.0, centre.y() - sign.height() / 2.0), sign);
  }
  return picture;
}

bool IconArt::WriteArchive(const QString& out, QString* why) const {
  std::vector<QByteArray> members;
  members.reserve(kEntries.size());
  for (const Entry& entry : kEntries) {
    const QImage picture = Render(entry, why);
    if (picture.isNull()) return false;
    members.push_back(png(picture));
  }
  ZipWriter zip;
  if (!zip.Create(out)) {
    if (why) *why = QStringLiteral("cannot create %1: %2").arg(out, zip.LastError());
    return false;
  }
  for (std::size_t i = 0; i < kEntries.size(); ++i) {
    if (!zip.Add(QString::fromLatin1(kEntries[i].member), members[i])) {
      if (why)
        *why = QStringLiteral("cannot add %1: %2").arg(QLatin1String(kEntries[i].member), zip.LastError());
      return false;
    }
  }
  if (!zip.Finish()) {
    if (why) *why = QStringLiteral("cannot write %1: %2").arg(out, zip.LastError());
    return false;
  }
  return true;
}
