// The simulated service itself, as far as later tests lean on it: completions
// after a set number of process-events calls, search order, top lists, fault
// switches and playlists kept in the settings folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "tests/streaming/StreamingFixtures.h"

namespace {

// Drives a simulated streaming service through real session wrappers and checks what its callers
// can count on. A search or top list is created with a completion callback and a pointer to a
// Collected; the callback runs later, from ProcessEvents, and copies the outcome there for the
// test to inspect. The Collected lives on the test's stack, so it must outlast that call. Logins,
// link tracks and playlists advance through the same calls, which makes the number of
// ProcessEvents calls part of what is tested. The last test needs no session: it feeds different
// kinds of path to the catalogue reader.
struct Collected {
  SimStreamingService* service;
  std::vector<QByteArray> titles;
  int error = -1;
  int completions = 0;
};

// The userdata is the address given to searchCreate. Titles are stored as QByteArray copies, so
// they can still be compared after the search is released.
void SearchDone(StreamingSearch* search, void* userdata) {
  auto& collected = *static_cast<Collected*>(userdata);
  ++collected.completions;
  collected.error = collected.service->searchError(search);
  for (int i = 0; i < collected.service->searchNumTracks(search); ++i)
    collected.titles.push_back(collected.service->trackName(collected.service->searchTrack(search, i)));
}

// Titles are appended and the error is overwritten, so when two requests share one Collected,
// completions counts both but error is that of the last to finish.
void TopListDone(StreamingTopList* topList, void* userdata) {
  auto& collected = *static_cast<Collected*>(userdata);
  ++collected.completions;
  collected.error = collected.service->topListError(topList);
  for (int i = 0; i < collected.service->topListNumTracks(topList); ++i)
    collected.titles.push_back(collected.service->trackName(collected.service->topListTrack(topList, i)));
}

class SimStreamingServiceTest : public ::testing::Test {
 protected:
  // One ProcessEvents call is enough only while the service has its default login delay. A failed
  // ASSERT here leaves this helper, not the calling test, which then runs on without a login.
  void LogIn(RecordingSession& session) {
    ASSERT_EQ(session.Create(config_), StreamingCode::kOk);
    session.Login("guest", "secret");
    session.ProcessEvents();
    ASSERT_TRUE(session.IsLoggedIn());
  }

  QTemporaryDir settings_;
  // Members are initialised in declaration order and this initialiser reads settings_.path(), so
  // settings_ has to stay above it. Two sessions created from this config share the one folder.
  Spotify::Session::Config config_ = [this] {
    Spotify::Session::Config config = TestConfig();
    config.settingsLocation = settings_.path().toUtf8();
    return config;
  }();
  SimStreamingService service_{TestCatalogue()};
};

TEST_F(SimStreamingServiceTest, TheLoginCompletesAfterTheSetNumberOfCalls) {
  service_.SetLoginDelayCalls(3);
  RecordingSession session(service_);
  ASSERT_EQ(session.Create(config_), StreamingCode::kOk);
  session.Login("guest", "secret");
  // With the delay at 3, the first two calls must leave loginErrors empty and the third must
  // report the login.
  session.ProcessEvents();
  session.ProcessEvents();
  EXPECT_TRUE(session.loginErrors.empty());
  session.ProcessEvents();
  // Comparing with a one-element vector also shows that the login was reported once, not on
  // several calls.
  ASSERT_EQ(session.loginErrors, std::vector<int>{StreamingCode::kOk});
  EXPECT_TRUE(session.IsLoggedIn());
}

TEST_F(SimStreamingServiceTest, SearchMatchesTitleArtistAndAlbumInCatalogueOrder) {
  RecordingSession session(service_);
  LogIn(session);
  // "OPENERS" is in neither expected title, so it must match through artist or album, and without
  // regard to case. The last query shows that an empty result still completes, with kOk.
  const struct Case {
    const char* query;
    std::vector<QByteArray> titles;
  } cases[] = {{"OPENERS", {"Intro", "Second Song"}},
               {"o", {"Intro", "Second Song", "Lost Abroad", "Short One"}},
               {"borders", {"Lost Abroad"}},
               {"nothing like it", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    Collected collected{&service_, {}};
    StreamingSearch* search = service_.searchCreate(session.GetHandle(), c.query, 0, 50, 0, 0, 0, 0, 0, 0, 0,
                                                    SearchDone, &collected);
    // The completion must not run inside searchCreate: a caller may not have stored the returned
    // handle yet.
    EXPECT_EQ(collected.completions, 0);
    session.ProcessEvents();
    EXPECT_EQ(collected.completions, 1);
    EXPECT_EQ(collected.error, StreamingCode::kOk);
    EXPECT_EQ(collected.titles, c.titles);
    service_.searchRelease(search);
  }
  // Only the searches were released, not the tracks read from them, so those tracks must not count
  // as held references.
  EXPECT_EQ(service_.HeldReferences(), 0);
}

TEST_F(SimStreamingServiceTest, TopListsByRegionAndTheirFault) {
  RecordingSession session(service_);
  LogIn(session);
  Collected denmark{&service_, {}};
  StreamingTopList* list = service_.topListCreate(session.GetHandle(), StreamingCode::kTopListTracks,
                                                  68 * 256 + 75, nullptr, TopListDone, &denmark);
  session.ProcessEvents();
  // The top list keeps its own ranking: the search test gives the same three titles in catalogue
  // order as "Intro", "Second Song", "Lost Abroad".
  EXPECT_EQ(denmark.titles, (std::vector<QByteArray>{"Second Song", "Lost Abroad", "Intro"}));
  EXPECT_EQ(service_.trackAvailability(session.GetHandle(), service_.TrackById("t3")), 0);
  service_.topListRelease(list);

  SimFaults faults;
  faults.topListError = true;
  faults.searchError = true;
  service_.SetFaults(faults);
  // Both failing requests report into this one object, so two completions prove that neither
  // callback was dropped, and the empty titles cover both.
  Collected failed{&service_, {}};
  list = service_.topListCreate(session.GetHandle(), StreamingCode::kTopListTracks, 68 * 256 + 75, nullptr,
                                TopListDone, &failed);
  StreamingSearch* search =
      service_.searchCreate(session.GetHandle(), "intro", 0, 50, 0, 0, 0, 0, 0, 0, 0, SearchDone, &failed);
  session.ProcessEvents();
  EXPECT_EQ(failed.completions, 2);
  EXPECT_NE(failed.error, StreamingCode::kOk);
  EXPECT_TRUE(failed.titles.empty());
  service_.topListRelease(list);
  service_.searchRelease(search);
}

TEST_F(SimStreamingServiceTest, FaultSwitchesReadFromTheirNames) {
  // The list has a space after its first comma and none after the second, so names must be read
  // with surrounding blanks ignored.
  const SimFaults faults = SimFaults::FromText(QStringLiteral("wrong-password, unreachable,unknown-cover"));
  EXPECT_TRUE(faults.wrongPassword);
  EXPECT_TRUE(faults.unreachable);
  EXPECT_TRUE(faults.unknownCoverFormat);
  EXPECT_FALSE(faults.searchError);
  EXPECT_FALSE(faults.loginNeverCompletes);
  EXPECT_FALSE(faults.slowCalls);
  EXPECT_TRUE(SimFaults::FromText(QStringLiteral("slow-calls")).slowCalls);

  service_.SetFaults(SimFaults::FromText(QStringLiteral("unreachable")));
  RecordingSession session(service_);
  ASSERT_EQ(session.Create(config_), StreamingCode::kOk);
  session.Login("guest", "secret");
  // Five calls are well past the single one a normal login takes here, so silence means the login
  // is not merely late.
  for (int call = 0; call < 5; ++call) session.ProcessEvents();
  EXPECT_TRUE(session.loginErrors.empty());
  EXPECT_FALSE(session.IsLoggedIn());
  StreamingLink* link = service_.linkCreateFromString("sim:track:t1");
  StreamingTrack* track = service_.linkAsTrack(link);
  // A link can still be made while unreachable, but its track must stay unloaded after processing.
  // The track is used only while the link is held.
  session.ProcessEvents();
  EXPECT_FALSE(service_.trackIsLoaded(track));
  service_.linkRelease(link);
}

TEST_F(SimStreamingServiceTest, LinksNameTheirTrack) {
  StreamingLink* link = service_.linkCreateFromString("sim:track:t2");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(service_.linkType(link), StreamingCode::kLinkTypeTrack);
  char text[256];
  // The returned length leaves out the terminating zero: "sim:" is 4 characters, "track:" 6 and
  // "t2" 2, together 12.
  EXPECT_EQ(service_.linkAsString(link, text, sizeof text), 12);
  EXPECT_STREQ(text, "sim:track:t2");
  // An unknown track gives null and must hold nothing, since only the first link is released
  // before the count is checked.
  EXPECT_EQ(service_.linkCreateFromString("sim:track:nope"), nullptr);
  service_.linkRelease(link);
  EXPECT_EQ(service_.HeldReferences(), 0);
}

TEST_F(SimStreamingServiceTest, ANewPlaylistAndItsTracksLastToTheNextLogin) {
  {
    // The inner scope ends the first session before the second begins. The fixture's service_
    // lives on, so the playlist cannot depend on that service being destroyed to be kept.
    RecordingSession session(service_);
    LogIn(session);
    session.ProcessEvents();
    StreamingPlaylistContainer* container = service_.sessionPlaylistContainer(session.GetHandle());
    StreamingPlaylist* own = service_.containerAddNewPlaylist(container, "The Qorvane");
    ASSERT_NE(own, nullptr);
    StreamingTrack* track = service_.TrackById("t2");
    EXPECT_EQ(service_.playlistAddTracks(own, &track, 1, 0, session.GetHandle()), StreamingCode::kOk);
  }
  // A fresh service with the same test catalogue knows nothing of the added playlist; the settings
  // folder in config_ is the only thing the two share.
  SimStreamingService later(TestCatalogue());
  RecordingSession session(later);
  ASSERT_EQ(session.Create(config_), StreamingCode::kOk);
  session.Login("guest", "secret");
  // Three calls are needed: one for the login, one for the container and one for the tracks of its
  // playlists.
  session.ProcessEvents();
  session.ProcessEvents();
  session.ProcessEvents();
  StreamingPlaylistContainer* container = later.sessionPlaylistContainer(session.GetHandle());
  ASSERT_EQ(later.containerNumPlaylists(container), 6);
  // The added playlist comes last, at index 5, behind the five entries that were there before it.
  StreamingPlaylist* own = later.containerPlaylist(container, 5);
  EXPECT_STREQ(later.playlistName(own), "The Qorvane");
  ASSERT_EQ(later.playlistNumTracks(own), 1);
  EXPECT_STREQ(later.trackName(later.playlistTrack(own, 0)), "Second Song");
}

// The catalogue file comes from the test's environment: only a regular file
// within the cap is read, and a FIFO, a device or a huge file neither blocks
// nor fills the memory of the player that loads the service.
TEST(SimCatalogueFile, OnlyARegularFileWithinTheCapIsRead) {
  QTemporaryDir folder;
  const QByteArray text = "user\tguest\tsecret\n";
  const QString plain = folder.filePath(QStringLiteral("catalogue.txt"));
  QFile plainFile(plain);
  ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
  plainFile.write(text);
  plainFile.close();
  const QString fifo = folder.filePath(QStringLiteral("fifo.txt"));
  // Opening a FIFO for plain reading waits for a writer, and there is none here, so a reader that
  // did so would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString device = folder.filePath(QStringLiteral("zero.txt"));
  // The link has an ordinary name but leads to an endless device, so the check has to look at the
  // target's type.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
  const QString huge = folder.filePath(QStringLiteral("huge.txt"));
  QFile hugeFile(huge);
  ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
  hugeFile.write(text);
  // One byte over the cap, with a valid user line at the start: a reader that merely cut the file
  // at the cap would find one user, not the expected 0.
  ASSERT_TRUE(hugeFile.resize(SimCatalogue::kMaxFileBytes + 1));
  hugeFile.close();
  const struct Case {
    QString path;
    size_t users;
  } cases[] = {{plain, 1}, {fifo, 0}, {device, 0}, {huge, 0}, {folder.path(), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(SimCatalogue::ReadFile(c.path).users.size(), c.users);
  }
}

}  // namespace
