// The streaming thread's login, logout and closing rules against the simulated
// service, with waits of a few milliseconds.

#include <QElapsedTimer>

#include "platform/streaming/StreamingBackend.h"
#include "streaming/thread/QuivSpotifySession.h"
#include "tests/streaming/SpotifyThreadFixture.h"

namespace {

// Drives the streaming thread through logins, logouts and closing, and checks what the windows
// were told. A request returns at once and the thread works on it, while its outcome reaches the
// recording targets only when a test runs the GUI's events. Each test therefore makes a request,
// pumps until LoginsEnded() has grown, and then reads the counters. A logout also counts as an end
// there, since it arrives as a failed hand-over. The helper here puts the unavailable t3 between
// t1 and t2, so a correct library is t1, t2.
SimCatalogue CatalogueWithOwnPlaylist(const char* name) {
  SimCatalogue catalogue = TestCatalogue();
  catalogue.container.push_back({StreamingCode::kEntryPlaylist, name, {"t1", "t3", "t2"}});
  return catalogue;
}

// One row of the login table: the faults the service is given and the outcome expected from them.
struct LoginCase {
  const char* name;
  SimFaults faults;
  bool loggedIn;
  int minimumPolls;  // events runs the service saw before the end of the login
};

// WithParamInterface is used because SpotifyThreadTest already brings the ::testing::Test base;
// TestWithParam would add a second one.
class SpotifyLogin : public SpotifyThreadTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(SpotifyLogin, EndsInOneHandOverToTheWindows) {
  const LoginCase& c = GetParam();
  MakeThread(CatalogueWithOwnPlaylist("The Qorvane"), c.faults);
  thread->Login(QStringLiteral("guest"), QStringLiteral("secret"));
  ASSERT_TRUE(PumpUntil([&] { return LoginsEnded() > 0; }));
  // Nothing more follows: one hand-over a login.
  PumpUntil([] { return false; }, 50);
  // A lower bound, as the number of polls depends on timing. The failing rows ask for 200, so a
  // refused password is polled as long as an unanswered login.
  EXPECT_GE(service->CallCount("sessionProcessEvents"), c.minimumPolls);
  EXPECT_EQ(thread->IsLoggedIn(), c.loggedIn);
  EXPECT_EQ(targets.loggedInSyncs, c.loggedIn ? 1 : 0);
  EXPECT_EQ(targets.loginFailedSyncs, c.loggedIn ? 0 : 1);
  EXPECT_EQ(targets.buttonsVisible, c.loggedIn);
  // The recorder starts with the bar shown and the switch on. A hidden bar thus proves that
  // EndLoginProgress ran, and the switch shows which flag it was given.
  EXPECT_FALSE(targets.barShown);
  EXPECT_EQ(targets.switchOn, c.loggedIn);
  if (c.loggedIn) {
    // The own playlist's available tracks, in its order, as streamed songs.
    ASSERT_EQ(targets.librarySongs.size(), 2u);
    // t3 is second in the playlist but not available, so t2 moves up to index 1.
    EXPECT_EQ(targets.librarySongs[0]->GetTitle(), QStringLiteral("Intro"));
    EXPECT_EQ(targets.librarySongs[1]->GetTitle(), QStringLiteral("Second Song"));
    EXPECT_EQ(targets.librarySongs[0]->GetCategory(), QStringLiteral("Spotify"));
  }
}

// With a poll wait of 1 ms the 200 polls take a fraction of a second.
INSTANTIATE_TEST_SUITE_P(Cases, SpotifyLogin,
                         ::testing::Values(LoginCase{"GoodAccount", {}, true, 2},
                                           LoginCase{"WrongPassword", SimFaults{.wrongPassword = true}, false, 200},
                                           LoginCase{"NeverAnswered", SimFaults{.loginNeverCompletes = true}, false,
                                                     200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpotifyThreadTest, WithoutAServiceALoginFailsAtOnce) {
  // The program's own waits: 200 polls of 200 ms would take 40 s.
  thread = std::make_unique<TSpotifyThread>(NoStreamingBackend(), SpotifyWaits{});
  thread->SetTargets(&targets);
  // The bound of 2 s lies far below the 40 s of a full polling run, so passing means the polls
  // were skipped.
  QElapsedTimer clock;
  clock.start();
  thread->Login(QStringLiteral("guest"), QStringLiteral("secret"));
  ASSERT_TRUE(PumpUntil([&] { return LoginsEnded() > 0; }));
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_EQ(targets.loginFailedSyncs, 1);
  EXPECT_FALSE(targets.switchOn);
  EXPECT_FALSE(thread->IsLoggedIn());
}

TEST_F(SpotifyThreadTest, ALoginStartsTheThreadAndOneDuringALoginWaitsAPass) {
  MakeThread();
  EXPECT_FALSE(thread->isRunning());
  // Keeps the first login unanswered for a while, so that the second one below comes in during it.
  service->SetLoginDelayCalls(20);
  thread->Login(QStringLiteral("guest"), QStringLiteral("secret"));
  EXPECT_TRUE(thread->isRunning());
  ASSERT_TRUE(PumpUntil([&] { return service->CallCount("sessionLogin") == 1; }));
  thread->Login(QStringLiteral("guest"), QStringLiteral("secret"));
  ASSERT_TRUE(PumpUntil([&] { return LoginsEnded() == 2; }));
  // The second login was neither dropped nor merged: it reached the service and had its own
  // hand-over.
  EXPECT_EQ(service->CallCount("sessionLogin"), 2);
  EXPECT_EQ(targets.loggedInSyncs, 2);
}

TEST_F(SpotifyThreadTest, ALogoutEndsInTheFailedHandOver) {
  MakeThread();
  ASSERT_TRUE(LogIn());
  // Set again so that the false checked below can only come from the logout.
  targets.switchOn = true;
  thread->Logout();
  ASSERT_TRUE(PumpUntil([&] { return targets.loginFailedSyncs == 1; }));
  EXPECT_FALSE(thread->IsLoggedIn());
  EXPECT_FALSE(targets.buttonsVisible);
  EXPECT_FALSE(targets.switchOn);
}

TEST_F(SpotifyThreadTest, WhileClosingTheRequestsAreRefusedAtOnce) {
  MakeThread();
  ASSERT_TRUE(LogIn());
  // The login above has already called sessionLogin; without the reset the zero counts below would
  // fail.
  service->ResetCallCounts();
  // This flag outlives the test, so TearDown sets it back for the next one.
  ApplicationClosing.store(true);
  RecordingReceiver receiver;
  QImage picture;
  thread->Login(QStringLiteral("guest"), QStringLiteral("secret"));
  // Reports false although no logout took place: the closing flag alone decides here.
  EXPECT_FALSE(thread->IsLoggedIn());
  EXPECT_FALSE(thread->Search(QStringLiteral("Intro"), &receiver));
  EXPECT_FALSE(thread->PlaySong(StreamedSong("t2")));
  EXPECT_FALSE(thread->LoadCover(*StreamedSong("t1"), picture));
  thread->Prefetch(StreamedSong("t1"));
  EXPECT_EQ(service->CallCount("sessionLogin"), 0);
  EXPECT_EQ(service->CallCount("searchCreate"), 0);
  EXPECT_EQ(service->CallCount("playerLoad"), 0);
  EXPECT_EQ(service->CallCount("playerPrefetch"), 0);
  // The thread ends by itself.
  EXPECT_TRUE(PumpUntil([&] { return thread->isFinished(); }));
}

// The own playlist over several logins of one account.
struct OwnPlaylistCase {
  const char* name;
  const char* existing;  // a playlist the account has, or null
  int logins;
  const char* password;
  int created;
};

class SpotifyOwnPlaylist : public SpotifyThreadTest, public ::testing::WithParamInterface<OwnPlaylistCase> {};

TEST_P(SpotifyOwnPlaylist, IsFoundOrMadeOnce) {
  const OwnPlaylistCase& c = GetParam();
  // The service is made once for all rounds, so a playlist created in the first login is still
  // there in the next.
  MakeThread(c.existing ? CatalogueWithOwnPlaylist(c.existing) : TestCatalogue());
  for (int login = 0; login < c.logins; ++login) {
    // Each round ends twice, once for the login and once for the logout. Starting from 0, the
    // login brings the count to 1 and the logout to 2, and the next round starts from 2.
    const int ended = LoginsEnded();
    thread->Login(QStringLiteral("guest"), QString::fromLatin1(c.password));
    ASSERT_TRUE(PumpUntil([&] { return LoginsEnded() > ended; }));
    thread->Logout();
    ASSERT_TRUE(PumpUntil([&] { return LoginsEnded() > ended + 1; }));
  }
  EXPECT_EQ(service->CallCount("containerAddNewPlaylist"), c.created);
}

// The first row logs in three times and expects one creation, made in the first round and found in
// the other two. The password "wrong" never gets in, so nothing may be created.
INSTANTIATE_TEST_SUITE_P(Cases, SpotifyOwnPlaylist,
                         ::testing::Values(OwnPlaylistCase{"MissingIsMadeOnce", nullptr, 3, "secret", 1},
                                           OwnPlaylistCase{"AnyCaseIsUsed", "the qorvane", 2, "secret", 0},
                                           OwnPlaylistCase{"FailedLoginMakesNone", nullptr, 2, "wrong", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpotifyOwnPlaylistName, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(Spotify::QuivSpotifySession::IsOwnPlaylistName("THE QORVANE"));
  EXPECT_TRUE(Spotify::QuivSpotifySession::IsOwnPlaylistName("the qorvane"));
  // The whole name has to match: a trailing space or a missing last letter makes it another
  // playlist, and null is answered with false.
  EXPECT_FALSE(Spotify::QuivSpotifySession::IsOwnPlaylistName("The Qorvane "));
  EXPECT_FALSE(Spotify::QuivSpotifySession::IsOwnPlaylistName("The Qorvan"));
  EXPECT_FALSE(Spotify::QuivSpotifySession::IsOwnPlaylistName(nullptr));
}

}  // namespace
