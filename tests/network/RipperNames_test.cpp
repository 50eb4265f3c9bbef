// How the ripper names a track's file and splits a row into title and artist.

#include "network/ripper/RipperNames.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace RipperNames;

// A slash becomes a hyphen and the other refused characters a '#', one for one, so the length
// stays. Dots are replaced only when the name is nothing but dots: "..." gives "###", while "..x"
// is kept.
TEST(RipperNames, SafeFileNameReplacesWhatFileNamesMayNotHold) {
  const struct {
    const char* text;
    const char* safe;
  } cases[] = {
      {"Zefra/Noon: Live", "Zefra-Noon# Live"},
      {"What?*", "What##"},
      {"a\\b<c>d|e\"f", "a#b#c#d#e#f"},
      {"AC/DC: Live", "AC-DC# Live"},
      {"..", "##"},
      {".", "#"},
      {"...", "###"},
      {"..x", "..x"},
      {"Café Ωmega", "Café Ωmega"},
      {"", ""},
  };
  for (const auto& row : cases)
    EXPECT_EQ(SafeFileName(QString::fromUtf8(row.text)), QString::fromUtf8(row.safe)) << row.text;
}

TEST(RipperNames, ALongNameIsCutAtACharacterBoundaryTo255Bytes) {
  EXPECT_EQ(TrackFileName(QStringLiteral("01. Intro")), QStringLiteral("01. Intro.mp3"));
  for (const QString& unit : {QStringLiteral("é"), QStringLiteral("夜"), QStringLiteral("🎵"), QStringLiteral("a")}) {
    const QString name = TrackFileName(unit.repeated(300));
    EXPECT_LE(name.toUtf8().size(), 255) << qPrintable(unit);
    // The ".mp3" takes 4 of the 255 bytes and leaves 251. At most 83 of the three-byte 夜 fit, 249
    // bytes, for a name of 253, above the bound of 248. A cut that drops far too much fails here.
    EXPECT_GT(name.toUtf8().size(), 255 - 4 - unit.toUtf8().size()) << qPrintable(unit);
    EXPECT_TRUE(name.endsWith(QStringLiteral(".mp3")));
    EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << "no broken character";
    // size() counts UTF-16 units. Only 🎵 needs two, so an odd stem length would mean half a
    // surrogate pair.
    EXPECT_EQ(name.chopped(4).size() % unit.size(), 0);
  }
}

TEST(RipperNames, ARowSplitsIntoTitleAndArtistByTheTagChoice) {
  const struct {
    TagChoice choice;
    const char* separator;
    const char* row;
    const char* title;
    const char* artist;
  } cases[] = {
      {TagChoice::ArtistAndTitle, " / ", "01. Artist / Title", "Title", "01. Artist"},
      {TagChoice::TitleAndArtist, "/", "Title/Artist", "Title", "Artist"},
      {TagChoice::TitleAndArtist, " \\  ", "01. Title \\  The Artist", "01. Title", "The Artist"},
      {TagChoice::TitlesOnly, " / ", "01. Artist / Title", "01. Artist / Title", "Field Artist"},
      {TagChoice::ArtistAndTitle, " / ", "  No separator  ", "No separator", "Field Artist"},
  };
  for (const auto& row : cases) {
    // The field's artist comes out trimmed, and stands in only when the row is not split, by
    // choice or for want of the separator.
    const TrackTags tags =
        SplitRow(row.choice, QString::fromUtf8(row.separator), QString::fromUtf8(row.row), QStringLiteral(" Field Artist "));
    EXPECT_EQ(tags.title, QString::fromUtf8(row.title)) << row.row;
    EXPECT_EQ(tags.artist, QString::fromUtf8(row.artist)) << row.row;
  }
}

TEST(RipperNames, AFreePathNeverNamesAFileThatIsThere) {
  QTemporaryDir folder;
  const auto touch = [&](const QString& name) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  };
  const QString row = QStringLiteral("01. Intro");
  EXPECT_EQ(FreeTrackPath(folder.path(), row), folder.filePath(QStringLiteral("01. Intro.mp3")));
  touch(QStringLiteral("01. Intro.mp3"));
  EXPECT_EQ(FreeTrackPath(folder.path(), row), folder.filePath(QStringLiteral("01. Intro (2).mp3")));
  touch(QStringLiteral("01. Intro (2).mp3"));
  EXPECT_EQ(FreeTrackPath(folder.path(), row), folder.filePath(QStringLiteral("01. Intro (3).mp3")));
  // A name cut to fit keeps its copy number.
  const QString longRow = QStringLiteral("夜").repeated(120);
  // The row's 360 bytes do not fit, so it is the cut name that is taken. " (2).mp3" needs 8 bytes,
  // which leaves 247 for the stem: 82 characters, one fewer than without a copy number.
  touch(TrackFileName(longRow));
  const QString second = QFileInfo(FreeTrackPath(folder.path(), longRow)).fileName();
  EXPECT_TRUE(second.endsWith(QStringLiteral(" (2).mp3"))) << qPrintable(second);
  EXPECT_LE(second.toUtf8().size(), 255);
}
