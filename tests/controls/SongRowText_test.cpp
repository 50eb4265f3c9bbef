// The texts of a song row built without painting, the clock text and the
// play-count index behind the detail line.

#include "controls/SongRowText.h"

#include <gtest/gtest.h>

#include <QTime>

#include "controls/ClockFormat.h"
#include "controls/PlayCountIndex.h"

namespace {

// Builds a song in which the album, the "Music" text and the closing 0 are fixed, so a test varies
// only what the row text can show. The file path also serves as the key the play count is looked
// up by.
TSongPtr song(const QString& title, const QString& artist, const QString& file, const QString& genre,
              const QString& year, const QString& track, int seconds) {
  return std::make_shared<TSong>(title, artist, QStringLiteral("Album"), file, genre, year, track,
                                 QStringLiteral("Music"), seconds, 0);
}

// One row of the detail table: the options and song values that go in, and the whole line that
// must come out. The text is compared exactly, so the three spaces between parts count too.
struct DetailCase {
  const char* name;
  bool ratings;
  bool playCount;
  // When false the index is still passed to Detail, but SetList was never called on it.
  bool withList;
  int seconds;
  const char* year;
  const char* genre;
  const char* file;
  const char* text;
};

class SongRowDetail : public ::testing::TestWithParam<DetailCase> {};

TEST_P(SongRowDetail, ReadsAsTheListShowsIt) {
  const DetailCase& c = GetParam();
  PlayCountIndex::List usage;
  // Counts are kept as zero-padded text, so "00012" has to be shown as 12. The other song is filed
  // first, so a lookup that merely took the first entry would show 3.
  usage.AddObject(QStringLiteral("/m/other.mp3"), QStringLiteral("00003"));
  usage.AddObject(QStringLiteral("/m/pop.mp3"), QStringLiteral("00012"));
  PlayCountIndex counts;
  if (c.withList) counts.SetList(&usage);
  const TSongPtr s = song(QStringLiteral("T"), QStringLiteral("A"), QString::fromUtf8(c.file),
                          QString::fromUtf8(c.genre), QString::fromUtf8(c.year), QString(), c.seconds);
  SongRowText::Options options;
  options.showRatings = c.ratings;
  options.showPlayCount = c.playCount;
  EXPECT_EQ(SongRowText::Detail(*s, options, &counts), QString::fromUtf8(c.text));
}

// Minutes run on past the hour: 3725 seconds are 62 * 60 + 5, hence 62:05 and not 1:02:05. A file
// missing from a list that is set reads as "Play count: 0", while no list at all leaves the part
// out and the line empty.
INSTANTIATE_TEST_SUITE_P(
    Rows, SongRowDetail,
    ::testing::Values(DetailCase{"RatingsAndPlayCount", true, true, true, 185, "1998", "Pop", "/m/pop.mp3",
                                 "Duration: 03:05   Year: 1998   Play count: 12   Genre: Pop"},
                      DetailCase{"RatingsOnlyMinutesNotFolded", true, false, true, 3725, "2001", "Rock",
                                 "/m/pop.mp3", "Duration: 62:05   Year: 2001   Genre: Rock"},
                      DetailCase{"NoYearIsADashAsInTheQueue", true, false, true, 185, "", "Rock",
                                 "/m/pop.mp3", "Duration: 03:05   Year: -   Genre: Rock"},
                      DetailCase{"PlayCountOfAnUnlistedFile", false, true, true, 10, "2001", "Rock",
                                 "/m/new.mp3", "Play count: 0"},
                      DetailCase{"PathsCompareWithCase", false, true, true, 10, "2001", "Rock", "/m/POP.mp3",
                                 "Play count: 0"},
                      DetailCase{"NoPlayCountList", false, true, false, 10, "2001", "Rock", "/m/pop.mp3", ""},
                      DetailCase{"NothingShown", false, false, true, 10, "2001", "Rock", "/m/pop.mp3", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The artist is put in front only when the rows are grouped and the source is various; either one
// alone gives the bare title. The track number depends on its own option and comes before the
// artist.
TEST(SongRowTitle, ComposesTrackArtistAndTitle) {
  const struct {
    bool trackNumbers;
    bool grouped;
    bool various;
    const char* text;
  } cases[] = {
      {false, false, false, "Night Drive"},       {true, false, false, "07. Night Drive"},
      {false, true, true, "Zefra - Night Drive"}, {false, true, false, "Night Drive"},
      {false, false, true, "Night Drive"},        {true, true, true, "07. Zefra - Night Drive"},
  };
  // The track text brings its own dot and space, so "07. " joined to the title gives "07. Night
  // Drive".
  const TSongPtr s = song(QStringLiteral("Night Drive"), QStringLiteral("Zefra"), QStringLiteral("/m/n.mp3"),
                          QString(), QString(), QStringLiteral("07. "), 0);
  for (const auto& c : cases) {
    SongRowText::Options options;
    options.showTrackNumbers = c.trackNumbers;
    options.grouped = c.grouped;
    options.sourceVarious = c.various;
    EXPECT_EQ(SongRowText::Title(s->GetTitle(), *s, options), QString::fromUtf8(c.text)) << c.text;
  }
}

// The edges of the twelve-hour clock are hour 0, which shows as 12 AM, and hour 12, which stays 12
// but is PM. The twenty-four-hour form keeps 00 and drops the designator.
TEST(ClockText, ShowsOneDesignatorOnTheTwelveHourClock) {
  const struct {
    QTime time;
    bool twentyFour;
    const char* text;
  } cases[] = {
      {QTime(15, 15, 42), true, "15:15:42"},  {QTime(15, 15, 42), false, "03:15:42 PM"},
      {QTime(0, 5, 9), false, "12:05:09 AM"}, {QTime(12, 0, 0), false, "12:00:00 PM"},
      {QTime(0, 5, 9), true, "00:05:09"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClockFormat::Clock(c.time, c.twentyFour, QStringLiteral("AM"), QStringLiteral("PM")),
              QString::fromUtf8(c.text));
  }
}

// A designator code anywhere in the format turns the hour to the twelve-hour clock, even when it
// follows the hour: 15 becomes 03. Without one, as in "[hh]", it stays 15 and the brackets are
// copied through. The lower-case am/pm gives "pm", while ampm gives the designator text as passed
// in.
TEST(ClockText, ReadsTheDateTimeFormatCodes) {
  const QTime time(15, 5, 2);
  const auto format = [&](const char* codes) {
    return ClockFormat::Format(QString::fromUtf8(codes), time, QStringLiteral("AM"), QStringLiteral("PM"));
  };
  EXPECT_EQ(format("hh:nn:ssam/pmampm"), QStringLiteral("03:05:02pmPM"));
  EXPECT_EQ(format("h:n:s AM/PM"), QStringLiteral("3:5:2 PM"));
  EXPECT_EQ(format("[hh]"), QStringLiteral("[15]"));
}

// SetList is called once and the list is then changed behind the index, so each later answer must
// come from the list as it is now.
TEST(PlayCounts, FollowTheListAsItIsResortedAndGrows) {
  PlayCountIndex::List usage;
  usage.AddObject(QStringLiteral("/m/a.mp3"), QStringLiteral("00001"));
  usage.AddObject(QStringLiteral("/m/b.mp3"), QStringLiteral("00002"));
  PlayCountIndex counts;
  counts.SetList(&usage);
  EXPECT_EQ(counts.CountOf(QStringLiteral("/m/a.mp3")), 1);

  // Played again: the count changes in place and the list is ordered anew.
  usage.SetObject(0, QStringLiteral("00005"));
  // The two entries swap places, so a position remembered from the lookup above would now lead to
  // the other song's count.
  usage.Exchange(0, 1);
  EXPECT_EQ(counts.CountOf(QStringLiteral("/m/a.mp3")), 5);
  EXPECT_EQ(counts.CountOf(QStringLiteral("/m/b.mp3")), 2);

  // An entry added after earlier lookups must be found without setting the list again.
  usage.AddObject(QStringLiteral("/m/c.mp3"), QStringLiteral("00007"));
  EXPECT_EQ(counts.CountOf(QStringLiteral("/m/c.mp3")), 7);
  EXPECT_EQ(counts.CountOf(QStringLiteral("/m/A.mp3")), 0);
}

}  // namespace
