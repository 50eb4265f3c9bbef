// What the player tells and asks outside the screen, as the product wires it: the observer of the
// playing song hears each change after it happened, and a streamed song starts through the
// streaming service, which decides whether it counts as played and whether the library files it.

#include <gtest/gtest.h>

#include <functional>

#include "playback/NowPlayingObserver.h"
#include "tests/playback/PlayControlFixture.h"

namespace {

// Records the playing song as the player has it when it tells of a change.
class NowPlayingRecorder : public NowPlayingObserver {
 public:
  explicit NowPlayingRecorder(SongStart& start) : start_(start) {}
  void NowPlayingChanged() override { seen << start_.CurrentSong(); }

  QList<TSongPtr> seen;

 private:
  SongStart& start_;
};

struct NowPlayingCase {
  const char* name;
  // What happens to the playing song; returns the song the observer should see, one per change.
  std::function<QList<TSongPtr>(PlayControlTest&, SongStart&, const TSongPtr&)> change;
  bool observerLetGo;
};

void PrintTo(const NowPlayingCase& c, std::ostream* out) { *out << c.name; }

class NowPlaying : public PlayControlTest, public ::testing::WithParamInterface<NowPlayingCase> {};

TEST_P(NowPlaying, EachChangeOfThePlayingSongIsToldAfterItHappened) {
  const NowPlayingCase& c = GetParam();
  NowPlayingRecorder recorder(*start);
  playback->SetNowPlayingObserver(&recorder);
  const TSongPtr song = this->song(QStringLiteral("Song"), 3.0);
  if (c.observerLetGo) playback->SetNowPlayingObserver(nullptr);

  const QList<TSongPtr> expected = c.change(*this, *start, song);

  EXPECT_EQ(recorder.seen, c.observerLetGo ? QList<TSongPtr>{} : expected);
  playback->SetNowPlayingObserver(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NowPlaying,
    ::testing::Values(NowPlayingCase{"ASongStarts",
                                     [](PlayControlTest&, SongStart& start, const TSongPtr& song) {
                                       start.handleNormalSong(song);
                                       return QList<TSongPtr>{song};
                                     },
                                     false},
                      NowPlayingCase{"NothingPlaysAnyMore",
                                     [](PlayControlTest&, SongStart& start, const TSongPtr& song) {
                                       start.handleNormalSong(song);
                                       start.ResetCurrentSong();
                                       return QList<TSongPtr>{song, nullptr};
                                     },
                                     false},
                      // The queue's clear sets the song quietly: the clients hear of it with the next start.
                      NowPlayingCase{"TheQueueStoresASong",
                                     [](PlayControlTest&, SongStart& start, const TSongPtr& song) {
                                       start.StoreCurrentSong(song);
                                       return QList<TSongPtr>{};
                                     },
                                     false},
                      NowPlayingCase{"AnObserverLetGoHearsNothing",
                                     [](PlayControlTest&, SongStart& start, const TSongPtr& song) {
                                       start.handleNormalSong(song);
                                       start.ResetCurrentSong();
                                       return QList<TSongPtr>{};
                                     },
                                     true}),
    [](const auto& info) { return std::string(info.param.name); });

struct StreamedCase {
  const char* name;
  bool taken;
  bool newToPlaylist;
};

void PrintTo(const StreamedCase& c, std::ostream* out) { *out << c.name; }

class StreamedStartTest : public PlayControlTest, public ::testing::WithParamInterface<StreamedCase> {};

TEST_P(StreamedStartTest, TheServicesAnswerDecidesThePlayAndTheFiling) {
  const StreamedCase& c = GetParam();
  streaming.streamed = {c.taken, c.newToPlaylist};
  const TSongPtr song =
      std::make_shared<TSong>(QStringLiteral("Track"), QStringLiteral("Artist"), QStringLiteral("Album"),
                              QStringLiteral("spotify:track:1"), QStringLiteral("Rock"),
                              QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("Spotify"), 200, 3);

  start->handleNormalSong(song);

  EXPECT_EQ(streaming.played, QList<TSongPtr>{song});
  EXPECT_EQ(streaming.inserted, c.newToPlaylist ? QList<TSongPtr>{song} : QList<TSongPtr>{});
  EXPECT_EQ(start->HistoryList().contains(song), c.taken) << "only a song that sounds is a play";
  EXPECT_EQ(start->State().remainingSeconds, 200) << "a streamed song counts down its listed length";
  EXPECT_EQ(start->CurrentSong(), song);
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamedStartTest,
                         ::testing::Values(StreamedCase{"TakenAndNewToThePlaylist", true, true},
                                           StreamedCase{"TakenAndKnown", true, false},
                                           StreamedCase{"Refused", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
