// Searches, top lists and playing through the streaming thread: the request
// guard, the filtering of results and the songs made of tracks.

#include <QDateTime>

#include "platform/log/Log.h"
#include "tests/streaming/SpotifyThreadFixture.h"

namespace {

// 60 tracks matching "Song", every 16th (3 among the first 50) not available here.
SimCatalogue SixtyMatches() {
  SimCatalogue catalogue = TestCatalogue();
  // Only the tracks are replaced; the account stays, so LogIn() still works with this catalogue.
  catalogue.tracks.clear();
  for (int i = 0; i < 60; ++i) {
    const QByteArray id = "m" + QByteArray::number(i);
    // Unavailable are the indexes with i % 16 == 15, which are 15, 31 and 47.
    catalogue.tracks.push_back(TestTrack(id.constData(), ("Song " + QByteArray::number(i)).constData(),
                                         "Many", "Sixty", 60000, i % 16 != 15));
  }
  return catalogue;
}

TEST_F(SpotifyThreadTest, TheRequestGuardShowsTheHintAndOneRequestRunsAtATime) {
  MakeThread();
  RecordingReceiver receiver;
  // Refused because nobody is logged in yet; this gives the first of the two hints counted below.
  EXPECT_FALSE(thread->Search(QStringLiteral("Intro"), &receiver));
  ASSERT_TRUE(LogIn());
  EXPECT_TRUE(thread->Search(QStringLiteral("Intro"), &receiver));
  // Refused because the search just started is still running; this gives the second hint.
  EXPECT_FALSE(thread->TopHits(&receiver));
  ASSERT_TRUE(PumpUntil([&] { return receiver.results.size() == 1; }));
  EXPECT_TRUE(thread->YourTopHits(&receiver));
  // Answered before the receiver goes: a hand-over still queued would reach it as the thread ends.
  EXPECT_TRUE(PumpUntil([&] { return receiver.results.size() == 2; }));
  // Two refusals, two hints: the accepted requests add none.
  ASSERT_EQ(targets.hints.size(), 2u);
  for (const auto& hint : targets.hints) {
    EXPECT_EQ(hint.title, QStringLiteral("Spotify not ready"));
    EXPECT_EQ(hint.text, QStringLiteral("Please wait..."));
    EXPECT_EQ(hint.image, QStringLiteral("0"));
    EXPECT_EQ(hint.ms, 5000);
  }
}

TEST_F(SpotifyThreadTest, ASearchKeepsTheFirstFiftyAvailableInTheirOrder) {
  MakeThread(SixtyMatches());
  ASSERT_TRUE(LogIn());
  RecordingReceiver receiver;
  ASSERT_TRUE(thread->Search(QStringLiteral("Song"), &receiver));
  ASSERT_TRUE(PumpUntil([&] { return receiver.results.size() == 1; }));
  // The cut to 50 comes before the filter, which leaves 50 - 3 = 47 songs. Filtering first would
  // give 50 songs and reach as far as "Song 52".
  QStringList expected;
  for (int i = 0; i < 50; ++i)
    if (i % 16 != 15) expected << QStringLiteral("Song %1").arg(i);
  EXPECT_EQ(expected.size(), 47);
  EXPECT_EQ(TitlesOf(receiver.results[0]), expected);
}

TEST_F(SpotifyThreadTest, ResultsArriveOnTheGuiThreadInCompletionOrder) {
  MakeThread();
  ASSERT_TRUE(LogIn());
  RecordingReceiver first, second;
  // The second search is refused while this one runs, so the wait below repeats it until it is
  // accepted. That moment shows that the first search has completed on the streaming thread.
  ASSERT_TRUE(thread->Search(QStringLiteral("Intro"), &first));
  // Completed meanwhile by the streaming thread, not yet handed over: the GUI's events do not run.
  ASSERT_TRUE(WaitWithoutEvents([&] { return thread->Search(QStringLiteral("Second"), &second); }));
  // The answer is ready but still queued, since no GUI events have run since the search.
  EXPECT_TRUE(first.results.empty());
  ASSERT_TRUE(PumpUntil([&] { return first.results.size() == 1 && second.results.size() == 1; }));
  EXPECT_EQ(TitlesOf(first.results[0]), QStringList{QStringLiteral("Intro")});
  EXPECT_EQ(TitlesOf(second.results[0]), QStringList{QStringLiteral("Second Song")});
  // The receiver noted the thread it was called on; it must be the application's, not the
  // streaming thread.
  EXPECT_EQ(first.threads, std::vector<QThread*>{QCoreApplication::instance()->thread()});
  EXPECT_EQ(second.threads, first.threads);
}

TEST_F(SpotifyThreadTest, AQueryIsCutToNinetyNineBytesAtACharacterBoundary) {
  // For plain ASCII a character is a byte, so 120 characters are cut to exactly 99.
  EXPECT_EQ(TSpotifyThread::SearchQuery(QString(120, QLatin1Char('a'))).size(), 99);
  // U+00E9 takes two bytes in UTF-8, so 60 of them make 120 bytes. A cut at 99 would split the
  // 50th character, so 49 whole ones remain, which is 98 bytes.
  const QByteArray accents = TSpotifyThread::SearchQuery(QString(60, QChar(0xE9)));
  EXPECT_EQ(QString::fromUtf8(accents), QString(49, QChar(0xE9)));
  // The service finds what contains 49 of them, not what has 48.
  SimCatalogue catalogue = TestCatalogue();
  // The two titles lie on either side of the cut: 60 accents contain the 49 searched for, 48 do
  // not.
  catalogue.tracks = {TestTrack("a60", QString(60, QChar(0xE9)).toUtf8().constData(), "x", "y", 1000),
                      TestTrack("a48", QString(48, QChar(0xE9)).toUtf8().constData(), "x", "y", 1000)};
  MakeThread(catalogue);
  ASSERT_TRUE(LogIn());
  RecordingReceiver receiver;
  ASSERT_TRUE(thread->Search(QString(60, QChar(0xE9)), &receiver));
  ASSERT_TRUE(PumpUntil([&] { return receiver.results.size() == 1; }));
  ASSERT_EQ(receiver.results[0].size(), 1);
  EXPECT_EQ(receiver.results[0][0]->GetFileName(), QStringLiteral("sim:track:a60"));
}

// One row: which request is made, the service's faults and the titles expected in the answer.
struct ListCase {
  const char* name;
  int request;  // 0 search "o", 1 top hits, 2 your top hits
  SimFaults faults;
  QStringList titles;
};

class SpotifyResultLists : public SpotifyThreadTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(SpotifyResultLists, HandTheFilteredListOver) {
  const ListCase& c = GetParam();
  SimCatalogue catalogue = TestCatalogue();
  // Gives the user's own region a list that differs from the other top list, so the two requests
  // cannot be mistaken for each other.
  catalogue.topLists.push_back({StreamingCode::kRegionUser, {"t4", "t1"}});
  MakeThread(catalogue, c.faults);
  ASSERT_TRUE(LogIn());
  RecordingReceiver receiver;
  // "Lost" matches just t3, which is not available, so this search has a hit that the filter must
  // drop.
  const bool started = c.request == 0   ? thread->Search(QStringLiteral("Lost"), &receiver)
                       : c.request == 1 ? thread->TopHits(&receiver)
                                        : thread->YourTopHits(&receiver);
  ASSERT_TRUE(started);
  // Counts hand-overs, not songs: an empty or failed request must still answer its receiver once,
  // with an empty list.
  ASSERT_TRUE(PumpUntil([&] { return receiver.results.size() == 1; }));
  EXPECT_EQ(TitlesOf(receiver.results[0]), c.titles);
  // The next request is taken and answered: the failed one ended too. Waited for, since a
  // hand-over still queued when the test ends would reach the receiver after it went.
  ASSERT_TRUE(thread->TopHits(&receiver));
  EXPECT_TRUE(PumpUntil([&] { return receiver.results.size() == 2; }));
}

// The top hits hold t2, t3, t1 and lose the unavailable t3, which leaves "Second Song" and "Intro"
// in that order.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpotifyResultLists,
    ::testing::Values(
        ListCase{"UnavailableSearchResultDropped", 0, {}, {}},
        ListCase{"FailedSearchIsEmpty", 0, SimFaults{.searchError = true}, {}},
        ListCase{"TopHitsOfDenmark", 1, {}, {QStringLiteral("Second Song"), QStringLiteral("Intro")}},
        ListCase{"YourTopHits", 2, {}, {QStringLiteral("Short One"), QStringLiteral("Intro")}},
        ListCase{"FailedTopListIsEmpty", 1, SimFaults{.topListError = true}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpotifyThreadTest, ADetachedReceiverGetsNothing) {
  MakeThread();
  ASSERT_TRUE(LogIn());
  RecordingReceiver receiver;
  ASSERT_TRUE(thread->Search(QStringLiteral("Intro"), &receiver));
  // Detached before any GUI events run, so the answer cannot have been delivered yet.
  thread->DetachReceiver(&receiver);
  // Hand-overs run in completion order: once the next asker has its answer, the first one's ran.
  RecordingReceiver next;
  // Repeated because the request is refused while the first search is still running.
  ASSERT_TRUE(PumpUntil([&] { return thread->TopHits(&next); }));
  ASSERT_TRUE(PumpUntil([&] { return next.results.size() == 1; }));
  EXPECT_TRUE(receiver.results.empty());
}

// One row: a track's popularity, length and title, and the rating and seconds its song must show.
struct SongCase {
  const char* name;
  int popularity;
  int durationMs;
  QString title;
  int rating;
  int seconds;
};

class SpotifyTrackToSong : public SpotifyThreadTest, public ::testing::WithParamInterface<SongCase> {};

TEST_P(SpotifyTrackToSong, MakesTheSongOfATrack) {
  const SongCase& c = GetParam();
  SimTrackEntry entry = TestTrack("k1", c.title.toUtf8().constData(), "Artist", "Album", c.durationMs);
  // These three replace the fixture's defaults of 60, 2001 and 1, so the checks below see values
  // taken from this track.
  entry.popularity = c.popularity;
  entry.year = 1999;
  entry.index = 7;
  SimCatalogue catalogue = TestCatalogue();
  catalogue.tracks.push_back(entry);
  MakeThread(catalogue);
  ASSERT_TRUE(LogIn());
  RecordingReceiver receiver;
  // The search goes by the title itself, so the Japanese row also sends non-Latin text through the
  // query and back.
  ASSERT_TRUE(thread->Search(c.title, &receiver));
  ASSERT_TRUE(PumpUntil([&] { return receiver.results.size() == 1; }));
  ASSERT_EQ(receiver.results[0].size(), 1);
  const TSongPtr song = receiver.results[0][0];
  EXPECT_EQ(song->GetTitle(), c.title);
  EXPECT_EQ(song->GetArtist(), QStringLiteral("Artist"));
  EXPECT_EQ(song->GetAlbum(), QStringLiteral("Album"));
  EXPECT_EQ(song->GetYear(), QStringLiteral("1999"));
  EXPECT_EQ(song->GetTrack(), QStringLiteral("7"));
  EXPECT_EQ(song->GetFileName(), QStringLiteral("sim:track:k1"));
  EXPECT_EQ(song->GetCategory(), QStringLiteral("Spotify"));
  EXPECT_TRUE(song->IsSpotify());
  EXPECT_EQ(song->GetRating(), c.rating);
  EXPECT_EQ(song->GetDuration(), c.seconds);
}

// Both conversions round down: popularity 99 gives 4 while 100 gives 5, and 1999 ms gives 1 s. The
// last row covers zero for both.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpotifyTrackToSong,
    ::testing::Values(SongCase{"Popularity99", 99, 1999, QStringLiteral("Needle"), 4, 1},
                      SongCase{"Popularity100", 100, 185000, QStringLiteral("Needle"), 5, 185},
                      SongCase{"JapaneseTitle", 0, 0,
                               QString::fromUtf8("\xE5\xA4\x9C\xE3\x81\xAE\xE6\xAD\x8C"), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpotifyThreadTest, ATrackNewToTheOwnPlaylistIsAddedOnce) {
  MakeThread();
  ASSERT_TRUE(LogIn());
  // The test catalogue has no own playlist, so the one made at login does not hold t2 yet.
  const TSongPtr song = StreamedSong("t2");
  const TSpotifyThread::StreamedPlay first = thread->PlayStreamed(song);
  EXPECT_TRUE(first.started);
  EXPECT_TRUE(first.newToPlaylist);
  // False does not mean that playing failed: playerPlay is counted twice below. It says that the
  // track was already in the playlist.
  EXPECT_FALSE(thread->PlaySong(song));
  EXPECT_EQ(service->CallCount("playlistAddTracks"), 1);
  EXPECT_EQ(service->CallCount("playerPlay"), 2);
}

TEST_F(SpotifyThreadTest, ATrackThatNeverLoadsGivesUpAfterTheLimit) {
  SimCatalogue catalogue = TestCatalogue();
  catalogue.tracks.push_back(TestTrack("t9", "Far Out", "Nobody", "Nowhere", 60000));
  MakeThread(catalogue);
  ASSERT_TRUE(LogIn());
  // The faults are set after the login, which needs a service that answers.
  SimFaults faults;
  faults.unreachable = true;
  service->SetFaults(faults);
  // Returns within the test's short load limit of 300 ms instead of waiting for good.
  const TSpotifyThread::StreamedPlay play = thread->PlayStreamed(StreamedSong("t9"));
  EXPECT_FALSE(play.started);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Unable to play spotify song")));
  // The player is not touched before the track has loaded.
  EXPECT_EQ(service->CallCount("playerLoad"), 0);
}

}  // namespace
