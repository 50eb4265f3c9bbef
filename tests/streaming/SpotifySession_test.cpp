// The session wrapper against the simulated service: what it asks of the
// service and what its handlers hear.

#include <gtest/gtest.h>

#include <QThread>
#include <memory>

#include "streaming/session/Album.h"
#include "streaming/session/Image.h"
#include "streaming/session/Track.h"
#include "tests/streaming/StreamingFixtures.h"

namespace {

// Drives a RecordingSession against a simulated service and checks both sides: the codes and state
// the wrapper answers, and the calls the service counted. Create comes first, then Login; their
// results and those of track and image loads arrive through ProcessEvents, which the tests call by
// hand. Sound is the exception: it is delivered without those turns. The service is a fixture
// member, so it outlives the sessions made in the test bodies and can still report live sessions
// and held references once they are gone.
class SpotifySessionTest : public ::testing::Test {
 protected:
  void SetUp() override { service_.SetPace(0); }

  // Takes a session on which Create has not been called, as it does that itself. Login only starts
  // the work, so up to five turns of ProcessEvents are given for it to complete.
  void LogIn(RecordingSession& session) {
    ASSERT_EQ(session.Create(TestConfig()), StreamingCode::kOk);
    session.Login("guest", "secret");
    for (int call = 0; call < 5 && !session.IsLoggedIn(); ++call) session.ProcessEvents();
    ASSERT_TRUE(session.IsLoggedIn());
  }

  // A track of the catalogue, loaded into the wrapper and by the service.
  std::unique_ptr<Spotify::Track> LoadedTrack(RecordingSession& session, const char* id) {
    auto track = std::unique_ptr<Spotify::Track>(session.CreateTrack());
    track->Load(service_.TrackById(id));
    // The load completes in ProcessEvents. A track still loading after three turns is returned all
    // the same, and the caller owns it.
    for (int call = 0; call < 3 && track->IsLoading(false); ++call) session.ProcessEvents();
    return track;
  }

  SimStreamingService service_{TestCatalogue()};
};

TEST_F(SpotifySessionTest, ACallbackDuringCreateReachesTheSubclassHandler) {
  RecordingSession session(service_);
  ASSERT_EQ(session.Create(TestConfig()), StreamingCode::kOk);
  // The count is already 1 before the first ProcessEvents, so the handler ran inside Create. The
  // pending mark it leaves stays set until ProcessEvents clears it.
  EXPECT_EQ(session.notified, 1);
  EXPECT_TRUE(session.EventsPending());
  session.ProcessEvents();
  EXPECT_FALSE(session.EventsPending());
}

TEST_F(SpotifySessionTest, CreateAnswersTheServiceCodeForAWrongKeySize) {
  RecordingSession session(service_);
  Spotify::Session::Config config = TestConfig();
  config.appKeySize = 320;
  EXPECT_EQ(session.Create(config), StreamingCode::kBadApplicationKey);
  // A refused Create must leave no handle behind, because the handle decides whether later calls
  // reach the service.
  EXPECT_EQ(session.GetHandle(), nullptr);
  EXPECT_EQ(service_.LiveSessions(), 0);
}

TEST_F(SpotifySessionTest, TheLoggedOutCallbackEndsTheLoginWhileTheServiceStillReportsLoggedIn) {
  RecordingSession session(service_);
  LogIn(session);
  session.Logout();
  session.ProcessEvents();
  EXPECT_EQ(session.loggedOut, 1);
  // Inside the handler the service still answers logged in while IsLoggedIn is already false. The
  // wrapper therefore needs a mark of its own; passing on the connection state would fail here.
  EXPECT_EQ(session.stateDuringLogout, StreamingCode::kConnectionLoggedIn);
  EXPECT_FALSE(session.loggedInDuringLogout);
  EXPECT_FALSE(session.IsLoggedIn());
  // A new login clears the mark again.
  session.Login("guest", "secret");
  session.ProcessEvents();
  EXPECT_TRUE(session.IsLoggedIn());
}

TEST_F(SpotifySessionTest, AWrongPasswordReachesTheLoginHandlerWithTheServiceCode) {
  RecordingSession session(service_);
  ASSERT_EQ(session.Create(TestConfig()), StreamingCode::kOk);
  session.Login("guest", "wrong");
  session.ProcessEvents();
  ASSERT_EQ(session.loginErrors.size(), 1u);
  EXPECT_EQ(session.loginErrors[0], StreamingCode::kBadUserNameOrPassword);
  EXPECT_FALSE(session.IsLoggedIn());
}

// Load compares with the current track first, then unloads the old one, then loads the new one.
// The counts are reset between the steps so that each check sees only the calls of its own Load.
TEST_F(SpotifySessionTest, LoadKeepsOneCurrentTrack) {
  RecordingSession session(service_);
  LogIn(session);
  auto intro = LoadedTrack(session, "t1");
  auto abroad = LoadedTrack(session, "t3");  // not available: the service refuses to play it

  ASSERT_EQ(session.Load(intro.get()), StreamingCode::kOk);
  EXPECT_EQ(session.GetCurrentTrack(), intro.get());
  service_.ResetCallCounts();

  // The current track again: nothing asked of the service.
  EXPECT_EQ(session.Load(intro.get()), StreamingCode::kOk);
  EXPECT_EQ(service_.CallCount("playerLoad"), 0);
  EXPECT_EQ(service_.CallCount("playerUnload"), 0);

  // Another track that fails: the old one is gone all the same.
  EXPECT_EQ(session.Load(abroad.get()), StreamingCode::kTrackNotPlayable);
  EXPECT_EQ(service_.CallCount("playerUnload"), 1);
  // The unload comes before the attempt to load, so a refusal leaves no current track rather than
  // the previous one.
  EXPECT_EQ(session.GetCurrentTrack(), nullptr);

  ASSERT_EQ(session.Load(intro.get()), StreamingCode::kOk);
  service_.ResetCallCounts();
  EXPECT_EQ(session.Load(nullptr), StreamingCode::kOk);
  EXPECT_EQ(service_.CallCount("playerUnload"), 1);
  EXPECT_EQ(service_.CallCount("playerLoad"), 0);
  EXPECT_EQ(session.GetCurrentTrack(), nullptr);
}

TEST_F(SpotifySessionTest, PlayDeliversTheToneUntilTheTrackEndsAndPauseStopsIt) {
  struct CountingSession : RecordingSession {
    using RecordingSession::RecordingSession;
    // Called on a thread of the service while the test sleeps, which is why the counters are
    // atomic. The answer is the number of frames taken; rounding up keeps it above zero, so 5
    // offered gives 3 and a last single frame gives 1.
    int OnMusicDelivery(const StreamingAudioFormat* format, const void* frames, int frameCount) override {
      rate = format->sampleRate;
      channels = format->channels;
      // Takes half of what is offered: the service offers the rest again.
      const int taken = (frameCount + 1) / 2;
      framesTaken += taken;
      return taken;
    }
    void OnEndOfTrack() override { ++ends; }
    std::atomic<int> rate{0}, channels{0}, ends{0};
    std::atomic<long> framesTaken{0};
  };
  CountingSession session(service_);
  ASSERT_EQ(session.Create(TestConfig()), StreamingCode::kOk);
  session.Login("guest", "secret");
  session.ProcessEvents();
  auto shortOne = std::unique_ptr<Spotify::Track>(session.CreateTrack());
  shortOne->Load(service_.TrackById("t4"));
  session.ProcessEvents();
  ASSERT_EQ(session.Load(shortOne.get()), StreamingCode::kOk);
  session.Play();
  // Waits about a second at most for 1.5 s of sound, which works because pace 0 does not hold
  // delivery to playing time.
  for (int wait = 0; wait < 500 && session.ends == 0; ++wait) QThread::msleep(2);
  EXPECT_EQ(session.ends, 1);
  EXPECT_EQ(session.rate, 44100);
  EXPECT_EQ(session.channels, 2);
  // 1.5 s of sound, every frame taken exactly once.
  EXPECT_EQ(session.framesTaken, 44100 * 1500 / 1000);

  // The track has ended, so it is wound back to have sound left to deliver. The pace is changed
  // because at 0 the whole track could run through before Pause is reached.
  session.Seek(0);
  service_.SetPace(1);
  session.Play();
  session.Pause();
  // Read after Pause has returned: a single frame delivered during the following 30 ms would
  // change the count.
  const long afterPause = session.framesTaken;
  QThread::msleep(30);
  EXPECT_EQ(session.framesTaken, afterPause);
  // Drops the current track while shortOne still exists; being declared after the session,
  // shortOne is destroyed before it.
  session.Load(nullptr);
}

TEST_F(SpotifySessionTest, AnImageHasNoBytesWhileItLoadsAndTheCoverAfterwards) {
  RecordingSession session(service_);
  LogIn(session);
  auto intro = LoadedTrack(session, "t1");
  std::unique_ptr<Spotify::Album> album(intro->GetAlbum());
  service_.HoldImageLoads();
  std::unique_ptr<Spotify::Image> image(album->GetCover(0));
  ASSERT_NE(image, nullptr);
  session.ProcessEvents();
  // Starts at a value other than 0, so the check shows that GetData writes the size even when it
  // returns null.
  std::size_t size = 99;
  EXPECT_TRUE(image->IsLoading());
  EXPECT_EQ(image->GetData(&size), nullptr);
  EXPECT_EQ(size, 0u);

  service_.ReleaseImageLoads();
  session.ProcessEvents();
  ASSERT_FALSE(image->IsLoading());
  const void* data = image->GetData(&size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size)), TestCoverBytes());
}

TEST_F(SpotifySessionTest, ShutdownWhileLoggedInLogsOutProcessesOnceAndReleasesTheSession) {
  RecordingSession session(service_);
  LogIn(session);
  // Clears the counts of the login, whose own ProcessEvents calls would otherwise be added to the
  // one expected of Shutdown.
  service_.ResetCallCounts();
  session.Shutdown();
  EXPECT_EQ(service_.CallCount("sessionLogout"), 1);
  EXPECT_EQ(service_.CallCount("sessionProcessEvents"), 1);
  EXPECT_EQ(service_.CallCount("sessionRelease"), 1);
  // The one ProcessEvents call between logout and release is what delivers this callback; without
  // it the handler would never hear of the logout.
  EXPECT_EQ(session.loggedOut, 1);
  EXPECT_EQ(service_.LiveSessions(), 0);
  EXPECT_EQ(session.GetHandle(), nullptr);
}

TEST_F(SpotifySessionTest, TheDestructorReleasesTheSessionToo) {
  {
    RecordingSession session(service_);
    LogIn(session);
  }
  EXPECT_EQ(service_.LiveSessions(), 0);
  EXPECT_EQ(service_.HeldReferences(), 0);
}

// Create is never called, so there is no handle. Each call has to return by itself, and the
// connection state is answered as 0 without asking the service.
TEST_F(SpotifySessionTest, WithoutAHandleNothingReachesTheService) {
  RecordingSession session(service_);
  session.ProcessEvents();
  session.Shutdown();
  EXPECT_EQ(session.GetConnectionState(), 0);
  EXPECT_FALSE(session.IsLoggedIn());
  EXPECT_EQ(service_.CallCount("sessionProcessEvents"), 0);
  EXPECT_EQ(service_.CallCount("sessionLogout"), 0);
  EXPECT_EQ(service_.CallCount("sessionRelease"), 0);
  EXPECT_EQ(service_.CallCount("sessionConnectionState"), 0);
}

}  // namespace
