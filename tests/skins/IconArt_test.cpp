// The icon archive's art: which theme icon stands for each command, the
// archive the build made from it, and a theme that lacks an icon.
#include "skins/IconArt.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>

#include "platform/zip/ZipArchive.h"

class IconArtTest : public ::testing::Test {
 protected:
  struct Asked {
    const char* member;
    int size;
  };
  // What the main window's icon bars and the library's search button load,
  // in the bars' order.
  static constexpr Asked kAsked[] = {
      {"Icons/64x64/Settings.png", 64},      {"Icons/64x64/Next.png", 64},
      {"Icons/64x64/Pause.png", 64},         {"Icons/64x64/Random.png", 64},
      {"Icons/64x64/Search.png", 64},        {"Icons/64x64/ClearPlaylist.png", 64},
      {"Icons/64x64/Playlist.png", 64},      {"Icons/64x64/Radio.png", 64},
      {"Icons/64x64/CD-Ripper.png", 64},     {"Icons/64x64/Visualization.png", 64},
      {"Icons/64x64/Volume.png", 64},        {"Icons/64x64/VolumeUp.png", 64},
      {"Icons/64x64/VolumeDown.png", 64},    {"Icons/64x64/Help.png", 64},
      {"Icons/64x64/Minimize.png", 64},      {"Icons/64x64/Exit.png", 64},
      {"Icons/64x64/Sleep.png", 64},         {"Icons/64x64/Shutdown.png", 64},
      {"Icons/32x32/LibrarySearch.png", 32}, {"Icons/32x32/LibrarySearchOver.png", 32},
  };
  static constexpr int kBarEntries = 18;

  static const IconArt::Entry* entryOf(const char* member) {
    for (const IconArt::Entry& entry : IconArt::Entries()) {
      if (QLatin1String(entry.member) == QLatin1String(member)) return &entry;
    }
    return nullptr;
  }

  // Opaque pixels inside the glyph's square: the plate and its sheen are
  // translucent there, so these are the glyph's own.
  static int glyphPixels(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int margin = picture.width() * 3 / 16;
    int count = 0;
    for (int y = margin; y < argb.height() - margin; ++y) {
      for (int x = margin; x < argb.width() - margin; ++x) count += qAlpha(argb.pixel(x, y)) == 255;
    }
    return count;
  }

  // Pixels whose colour strays from grey: the art is neutral, so these are
  // fringes of a blend gone wrong (a colour left above its alpha).
  static int tintedPixels(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
      for (int x = 0; x < argb.width(); ++x) {
        const QRgb c = argb.pixel(x, y);
        const int spread =
            std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
        count += qAlpha(c) >= 16 && spread > 24;
      }
    }
    return count;
  }

  IconArt theme_{QStringLiteral(QORVANE_ICON_THEME)};
};

TEST_F(IconArtTest, EveryMemberAskedForHasATableRowWhoseIconsTheThemeHolds) {
  ASSERT_EQ(IconArt::Entries().size(), std::size(kAsked)) << "a row nothing asks for, or one missing";
  QSet<QString> looks;
  for (const Asked& asked : kAsked) {
    SCOPED_TRACE(asked.member);
    const IconArt::Entry* entry = entryOf(asked.member);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->size, asked.size);
    EXPECT_FALSE(theme_.Find(QLatin1String(entry->icon)).isEmpty()) << entry->icon;
    if (entry->badge) {
      EXPECT_FALSE(theme_.Find(QLatin1String(entry->badge)).isEmpty()) << entry->badge;
    }
    EXPECT_GT(std::strlen(entry->meaning), 0u);
    // Two commands of the bars never share a picture: a guest tells them apart by it.
    if (&asked - kAsked < kBarEntries) {
      const QString look = QLatin1String(entry->icon) + QLatin1Char('+') + QLatin1String(entry->badge);
      EXPECT_FALSE(looks.contains(look)) << "shared by two commands: " << look.toStdString();
      looks.insert(look);
    }
  }
}

TEST_F(IconArtTest, TheBuiltArchiveHoldsEveryMemberAsTheThemesPictureAtItsSize) {
  ZipArchive archive;
  QString why;
  ASSERT_TRUE(archive.Open(QStringLiteral(QORVANE_ICONS_ZIP), &why)) << why.toStdString();
  QSet<QByteArray> pictures;
  for (const Asked& asked : kAsked) {
    SCOPED_TRACE(asked.member);
    const std::optional<QByteArray> bytes = archive.Extract(QLatin1String(asked.member), &why);
    ASSERT_TRUE(bytes.has_value()) << why.toStdString();
    const QImage picture = QImage::fromData(*bytes, "PNG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(asked.size, asked.size));
    // At least 1 % of the member is glyph: a flat plate or an empty square fails.
    EXPECT_GE(glyphPixels(picture), asked.size * asked.size / 100);
    EXPECT_EQ(tintedPixels(picture), 0);
    // Made from this theme by this table, not left over from older art.
    const QImage expected = theme_.Render(*entryOf(asked.member), &why);
    ASSERT_FALSE(expected.isNull()) << why.toStdString();
    EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32),
              expected.convertToFormat(QImage::Format_ARGB32));
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char*>(argb.constBits()), argb.sizeInBytes()),
        QCryptographicHash::Sha1);
    EXPECT_FALSE(pictures.contains(digest)) << "the same picture as another member";
    pictures.insert(digest);
  }
}

TEST_F(IconArtTest, AThemeLackingAnIconWritesNoArchiveAndNamesTheIcon) {
  struct Case {
    const char* broken;  // the icon the copied theme lacks or holds damaged
    bool damaged;
  };
  const Case cases[] = {{"emblem-system", false}, {"value-decrease", false}, {"system-shutdown", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.broken);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A copy of the theme's files the table uses, with one of them gone or spoilt.
    const QString themeRoot = QStringLiteral(QORVANE_ICON_THEME);
    for (const IconArt::Entry& entry : IconArt::Entries()) {
      for (const char* icon : {entry.icon, entry.badge}) {
        if (!icon) continue;
        const QString from = theme_.Find(QLatin1String(icon));
        ASSERT_FALSE(from.isEmpty()) << icon;
        const QString to = folder.filePath(QDir(themeRoot).relativeFilePath(from));
        if (QFileInfo::exists(to)) continue;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
        if (QLatin1String(icon) != QLatin1String(c.broken)) {
          ASSERT_TRUE(QFile::copy(from, to));
        } else if (c.damaged) {
          QFile spoilt(to);
          ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly));
          spoilt.write("\x89PNG\r\n\x1a\n-not-a-picture");
        }
      }
    }
    const QString out = folder.filePath(QStringLiteral("Icons.zip"));
    QString why;
    EXPECT_FALSE(IconArt(folder.path()).WriteArchive(out, &why));
    EXPECT_TRUE(why.contains(QLatin1String(c.broken))) << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
  }
}
