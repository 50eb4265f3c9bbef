/*
 * Checks which title a picked radio station file is offered under, which genre names it may be
 * copied to, and that a second copy replaces the first. Stations are written to a temporary source
 * folder, and their path is handed to OfferedTitle or CopyIntoGenre, which places copies below
 * Radiostations in the data folder. Each genre gets a new data folder, so the files found there
 * can be compared with the one expected copy or with none.
 */
#include "settings/RadioStationFile.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QTemporaryDir>

#include "tests/support/TestEnvironment.h"

namespace {

QStringList filesUnder(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next().mid(folder.size());
  // QDirIterator promises no order, so sorting makes the lists comparable.
  files.sort();
  return files;
}

}  // namespace

TEST(RadioStationFile, OffersTheStoredTitleElseTheFileName) {
  struct Case {
    const char* fileName;
    QByteArray text;
    QString title;
  };
  QTemporaryDir source;
  // The first two cases write to the same path, so a title remembered from the first would fail
  // the second.
  for (const Case& c : {Case{"station.pls", "[playlist]\r\nFile1=http://h/s\r\n", QStringLiteral("station")},
                        Case{"station.pls", "[playlist]\r\nTitle1=Jazz FM\r\n", QStringLiteral("Jazz FM")},
                        Case{"Radio One.m3u", "#EXTM3U\nhttp://h/s\n", QStringLiteral("Radio One")}}) {
    const QString path = source.filePath(QString::fromLatin1(c.fileName));
    writeFileBytes(path, c.text);
    EXPECT_EQ(RadioStationFile::OfferedTitle(path), c.title) << c.fileName;
  }
}

TEST(RadioStationFile, AGenreIsOneFolderBelowTheStationsAndNothingElse) {
  struct Case {
    QString genre;
    bool copied;
  };
  QTemporaryDir source;
  const QString station = source.filePath(QStringLiteral("station.pls"));
  writeFileBytes(station, "[playlist]\r\nFile1=http://h/s\r\n");
  // Spaces are allowed. A slash or backslash, a leading dot or an absolute path is refused,
  // although a backslash is an ordinary file name character on Linux.
  for (const Case& c : {Case{QStringLiteral("Jazz"), true}, Case{QStringLiteral("Drum and Bass"), true},
                        Case{QStringLiteral("../x"), false}, Case{QStringLiteral(".."), false},
                        Case{QStringLiteral("a/b"), false}, Case{QStringLiteral("a\\b"), false},
                        Case{QStringLiteral(".hidden"), false}, Case{QStringLiteral("/tmp"), false}}) {
    ScopedDataDir data;
    const RadioStationFile::Outcome outcome = RadioStationFile::CopyIntoGenre(station, c.genre);
    if (c.copied) {
      EXPECT_EQ(outcome.copiedPath,
                data.path() + QStringLiteral("/Radiostations/") + c.genre + QStringLiteral("/station.pls"));
      // The whole list is compared, so a second visible file beside the copy would fail as well.
      EXPECT_EQ(filesUnder(data.path()),
                QStringList{QStringLiteral("/Radiostations/") + c.genre + QStringLiteral("/station.pls")});
      EXPECT_EQ(readFileBytes(outcome.copiedPath), readFileBytes(station));
      EXPECT_TRUE(outcome.message.isEmpty());
    } else {
      EXPECT_TRUE(outcome.copiedPath.isEmpty()) << c.genre.toStdString();
      EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Unable to create directory <")))
          << outcome.message.toStdString();
      EXPECT_EQ(outcome.caption, QStringLiteral("Error occured!"));
      EXPECT_TRUE(filesUnder(data.path()).isEmpty()) << c.genre.toStdString();
      // The station must still be the only file in its folder, neither moved nor joined by
      // another.
      EXPECT_EQ(filesUnder(source.path()), QStringList{QStringLiteral("/station.pls")});
    }
  }
}

TEST(RadioStationFile, ACopyReplacesAStationOfTheSameName) {
  ScopedDataDir data;
  QTemporaryDir source;
  const QString station = source.filePath(QStringLiteral("station.pls"));
  writeFileBytes(station, "[playlist]\r\nFile1=http://old\r\n");
  // Fatal, because without a first copy the second would have nothing to replace.
  ASSERT_FALSE(RadioStationFile::CopyIntoGenre(station, QStringLiteral("Jazz")).copiedPath.isEmpty());
  // As long as the old text to the byte, so a copy skipped because the sizes match would keep the
  // old address and fail below.
  writeFileBytes(station, "[playlist]\r\nFile1=http://new\r\n");
  const QString copied = RadioStationFile::CopyIntoGenre(station, QStringLiteral("Jazz")).copiedPath;
  EXPECT_EQ(readFileBytes(copied), QByteArray("[playlist]\r\nFile1=http://new\r\n"));
}
