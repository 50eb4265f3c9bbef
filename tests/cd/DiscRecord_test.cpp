// An xmcd record written into the window: titles split over lines, track numbers, artist and
// album, genre, year, and the lines and replies that are refused.

#include "network/ripper/FreedbText.h"
#include "tests/cd/RipperFixture.h"

class DiscRecordTest : public RipperFixture {
 protected:
  TRipperForm& ripperWithTracks(int count) {
    TRipperForm& ripper = makeRipper({cueimage::writeDiscOfTracks(data.path(), count)});
    ripper.CheckDisc();
    return ripper;
  }
  static QString read(const QString& lines) {
    return QStringLiteral("210 rock 1 follows\r\n# xmcd\r\n") + lines + QStringLiteral(".\r\n");
  }
};

TEST_F(DiscRecordTest, TitlesArtistAlbumGenreAndYearFillTheWindow) {
  TRipperForm& ripper = ripperWithTracks(4);
  ripper.Lookup().HandleDiscReply(
      read("DTITLE=The Band / Live\r\nDTITLE= at "
           "Home\r\nDYEAR=1999\r\nDGENRE=rock\r\nTTITLE0=Intro\r\nTTITLE1=Song\r\n"
           "TTITLE2=Long\r\nTTITLE3=Part one\r\nTTITLE3=and two\r\nEXTD=ignored\r\n"));
  EXPECT_EQ(rows(), (QStringList{"Intro", "Song", "Long", "Part one and two"}));
  EXPECT_TRUE(allTicked());
  EXPECT_EQ(text("Artist"), QStringLiteral("The Band"));
  EXPECT_EQ(text("Album"), QStringLiteral("Live at Home"));
  EXPECT_EQ(text("Year"), QStringLiteral("1999"));
  EXPECT_EQ(field<QComboBox>("GenreComboBox")->currentText(), QStringLiteral("Rock"));
  EXPECT_TRUE(log().contains(QStringLiteral("Ripper->HandleDiscReply: Reply <210 rock 1")));
}

TEST_F(DiscRecordTest, DiscTitlesAndGenresOfEveryShape) {
  const struct {
    const char* lines;
    const char* artist;
    const char* album;
    int genreRow;  // -1: the genre's own row is looked up by name
    const char* genre;
  } cases[] = {
      {"DTITLE=Solo Artist\r\n", "Solo Artist", "", 0, ""},
      {"DTITLE=Very Long Ar\r\nDTITLE=tist / Album\r\n", "Very Long Artist / Album", "", 0, ""},
      {"DTITLE=A / B\r\nDGENRE=Polka\r\n", "A", "B", -1, "Polka"},
      {"DGENRE=no such genre\r\n", "", "", 0, ""},
  };
  TRipperForm& ripper = ripperWithTracks(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    field<QComboBox>("GenreComboBox")->setCurrentIndex(5);
    ripper.Lookup().HandleDiscReply(read(QString::fromLatin1(c.lines)));
    EXPECT_EQ(text("Artist"), QString::fromLatin1(c.artist));
    EXPECT_EQ(text("Album"), QString::fromLatin1(c.album));
    if (c.genreRow >= 0 && QByteArray(c.lines).contains("DGENRE"))
      EXPECT_EQ(field<QComboBox>("GenreComboBox")->currentIndex(), c.genreRow);
    if (c.genreRow < 0)
      EXPECT_EQ(field<QComboBox>("GenreComboBox")->currentText(), QString::fromLatin1(c.genre));
  }
}

TEST_F(DiscRecordTest, ApplyTrackNumbersPrefixesAndRewritesTheStoredRecord) {
  TRipperForm& ripper = ripperWithTracks(13);
  QString lines;
  for (int track = 0; track < 13; ++track) lines += QStringLiteral("TTITLE%1=Title %1\r\n").arg(track);
  ripper.Lookup().HandleDiscReply(read(lines));
  EXPECT_EQ(rows().value(0), QStringLiteral("Title 0"));
  auto* list = field<QListWidget>("tracksListBox");
  list->item(3)->setText(QStringLiteral("edited"));
  list->item(3)->setCheckState(Qt::Unchecked);
  field<QCheckBox>("applyTrackNumCheckBox")->setChecked(true);
  EXPECT_EQ(rows().value(0), QStringLiteral("01. Title 0"));
  EXPECT_EQ(rows().value(3), QStringLiteral("04. Title 3"));
  EXPECT_EQ(rows().value(9), QStringLiteral("10. Title 9"));
  EXPECT_EQ(rows().value(11), QStringLiteral("12. Title 11"));
  EXPECT_TRUE(allTicked());
  field<QCheckBox>("applyTrackNumCheckBox")->setChecked(false);
  EXPECT_EQ(rows().value(11), QStringLiteral("Title 11"));
}

TEST_F(DiscRecordTest, TitlesBeyondTheRowsOrNotNumberedAreSkippedAndLogged) {
  TRipperForm& ripper = ripperWithTracks(2);
  ripper.Lookup().HandleDiscReply(read("TTITLE0=One\r\nTTITLE12=Twelve\r\nTTITLEx=Odd\r\nTTITLE1=Two\r\n"));
  EXPECT_EQ(rows(), (QStringList{"One", "Two"}));
  EXPECT_TRUE(log().contains(QStringLiteral("Ripper->HandleDiscReply: Skipping <TTITLE12=Twelve>")));
  EXPECT_TRUE(log().contains(QStringLiteral("Ripper->HandleDiscReply: Skipping <TTITLEx=Odd>")));
}

TEST_F(DiscRecordTest, AReplyThatIsNoRecordClearsTheStoredOneAndLeavesTheWindow) {
  TRipperForm& ripper = ripperWithTracks(2);
  ripper.Lookup().HandleDiscReply(read("DTITLE=A / B\r\nTTITLE0=One\r\n"));
  ASSERT_FALSE(ripper.Lookup().StoredRecord().isEmpty());
  ripper.Lookup().HandleDiscReply(QStringLiteral("hello"));
  EXPECT_TRUE(ripper.Lookup().StoredRecord().isEmpty());
  EXPECT_EQ(rows(), (QStringList{"One", "Track 02"}));
  EXPECT_EQ(text("Artist"), QStringLiteral("A"));
  // Nothing stored: the check box rewrites nothing.
  field<QCheckBox>("applyTrackNumCheckBox")->setChecked(true);
  EXPECT_EQ(rows().value(0), QStringLiteral("One"));
}

TEST_F(DiscRecordTest, ALineWithoutEndWithinTheLimitIsTheLastAndCutShort) {
  TRipperForm& ripper = ripperWithTracks(2);
  const QString longTitle(1200, QLatin1Char('x'));
  ripper.Lookup().HandleDiscReply(
      read(QStringLiteral("TTITLE0=") + longTitle + QStringLiteral("\r\nTTITLE1=Two\r\n")));
  EXPECT_EQ(rows().value(0).size(), FreedbText::kLineLimit - 1 - 8);
  EXPECT_EQ(rows().value(1), QStringLiteral("Track 02"));
}

TEST(FreedbText, SplitsWordsAtBlanksAndControlsAndGroupsQuotes) {
  const struct {
    const char* text;
    QStringList words;
  } cases[] = {
      {"210 rock  0501a202\tTitle\r\n", {"210", "rock", "0501a202", "Title"}},
      {"  lead and trail  ", {"lead", "and", "trail"}},
      {"say \"two words\" here", {"say", "two words", "here"}},
      {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FreedbText::SplitWords(QString::fromLatin1(c.text)), c.words) << c.text;
}

TEST(FreedbText, ReplyLinesEndAtTheFirstLineLongerThanTheLimit) {
  const QString tooLong(FreedbText::kLineLimit + 1, QLatin1Char('y'));
  EXPECT_EQ(FreedbText::LinesAfterFirst(QStringLiteral("210 ok\r\na b c\r\n.\r\n")),
            (QStringList{"a b c", "."}));
  EXPECT_EQ(
      FreedbText::LinesAfterFirst(QStringLiteral("210 ok\r\na\r\n") + tooLong + QStringLiteral("\r\nb\r\n")),
      QStringList{"a"});
  EXPECT_TRUE(FreedbText::LinesAfterFirst(QStringLiteral("210 no line end")).isEmpty());
}

TEST(FreedbText, DecodesByCharsetElseUtf8ElseWindows1252) {
  EXPECT_EQ(FreedbText::Decode("caf\xe9", QStringLiteral("text/plain; charset=ISO-8859-1")),
            QStringLiteral("café"));
  EXPECT_EQ(FreedbText::Decode("caf\xc3\xa9", QStringLiteral("text/plain")), QStringLiteral("café"));
  EXPECT_EQ(FreedbText::Decode("\x80 caf\xe9", QString()), QStringLiteral("€ café"));
}
