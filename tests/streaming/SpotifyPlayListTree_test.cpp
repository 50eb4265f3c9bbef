// The playlist tree the wrapper builds from the service's container, and the
// references it gives back.

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "platform/log/Log.h"
#include "streaming/session/PlayList.h"
#include "streaming/session/PlayListContainer.h"
#include "streaming/session/PlayListFolder.h"
#include "streaming/session/Track.h"
#include "tests/streaming/StreamingFixtures.h"

namespace {

// The tree as text: names, with children in braces and a playlist's track count after a colon.
QString TreeText(Spotify::PlayListElement& element) {
  QString text = QString::fromUtf8(element.GetName());
  // A playlist stops at its track count, so the text shows how many tracks have arrived without
  // naming them.
  if (element.GetType() == Spotify::PlayListElement::kPlayList)
    return text + QLatin1Char(':') + QString::number(element.GetNumChildren());
  if (element.GetType() == Spotify::PlayListElement::kTrack) return text;
  text += QLatin1Char('{');
  for (int i = 0; i < element.GetNumChildren(); ++i) {
    if (i) text += QLatin1Char(',');
    Spotify::PlayListElement* child = element.GetChild(i);
    // Each child must point back to the element it was reached from, which also checks the parent
    // links at every level the walk enters.
    EXPECT_EQ(child->GetParent(), &element) << qPrintable(text);
    text += TreeText(*child);
  }
  return text + QLatin1Char('}');
}

// Each test starts logged in but with no further events processed, so it decides itself how far
// the container and its playlists load.
class SpotifyPlayListTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(session_.Create(TestConfig()), StreamingCode::kOk);
    session_.Login("guest", "secret");
    session_.ProcessEvents();
    ASSERT_TRUE(session_.IsLoggedIn());
  }

  SimStreamingService service_{TestCatalogue()};
  // The session refers to service_, so it is declared after it and destroyed before it.
  RecordingSession session_{service_};
};

TEST_F(SpotifyPlayListTreeTest, FoldersNestTheEntriesUpToTheirEnd) {
  std::unique_ptr<Spotify::PlayListContainer> container(session_.GetPlayListContainer());
  ASSERT_NE(container, nullptr);
  // With false the question covers the container alone; with true it includes the playlists below,
  // as the next steps show.
  EXPECT_TRUE(container->IsLoading(false));
  EXPECT_EQ(TreeText(*container), QStringLiteral("Container{}"));

  // The container loads; its playlists wait one more call for their tracks.
  session_.ProcessEvents();
  EXPECT_FALSE(container->IsLoading(false));
  EXPECT_TRUE(container->IsLoading(true));
  // The names and the folder nesting are known at this stage, but each playlist still counts 0
  // tracks.
  EXPECT_EQ(TreeText(*container), QStringLiteral("Container{A:0,F{B:0},C:0}"));

  session_.ProcessEvents();
  EXPECT_FALSE(container->IsLoading(true));
  EXPECT_EQ(TreeText(*container), QStringLiteral("Container{A:2,F{B:1},C:3}"));
  // The folder takes one place with B inside it, so C is child 2 and not 3. The cast relies on the
  // tree text above, where only a playlist prints a colon.
  auto* c = static_cast<Spotify::PlayList*>(container->GetChild(2));
  EXPECT_EQ(c->GetTrack(0)->GetName(), "Short One");
  EXPECT_EQ(c->GetTrack(1)->GetDuration(), 185000);
  auto* folder = static_cast<Spotify::PlayListFolder*>(container->GetChild(1));
  EXPECT_EQ(folder->GetType(), Spotify::PlayListElement::kFolder);
  EXPECT_NE(folder->GetFolderId(), 0u);
}

TEST_F(SpotifyPlayListTreeTest, AContainerAlreadyLoadedIsWalkedAtOnce) {
  // The program asks late: the service will not report the load again.
  session_.ProcessEvents();
  session_.ProcessEvents();
  std::unique_ptr<Spotify::PlayListContainer> container(session_.GetPlayListContainer());
  ASSERT_NE(container, nullptr);
  // No events are processed after the wrapper is made, so it has to read the loaded state itself
  // instead of waiting for a callback.
  EXPECT_FALSE(container->IsLoading(true));
  EXPECT_EQ(TreeText(*container), QStringLiteral("Container{A:2,F{B:1},C:3}"));
}

TEST_F(SpotifyPlayListTreeTest, UnloadRemovesTheCallbacksAndGivesEveryReferenceBack) {
  std::unique_ptr<Spotify::PlayListContainer> container(session_.GetPlayListContainer());
  session_.ProcessEvents();
  session_.ProcessEvents();
  ASSERT_EQ(TreeText(*container), QStringLiteral("Container{A:2,F{B:1},C:3}"));
  // Makes sure there is something to give back; otherwise the zero after Unload would prove
  // nothing.
  EXPECT_GT(service_.HeldReferences(), 0);
  container->Unload();
  EXPECT_EQ(service_.HeldReferences(), 0);
  EXPECT_EQ(service_.CallCount("containerRemoveCallbacks"), 1);
  // One removal each for A, B and C: the playlist inside the folder counts, the folder itself does
  // not.
  EXPECT_EQ(service_.CallCount("playlistRemoveCallbacks"), 3);
  EXPECT_EQ(container->GetNumChildren(), 0);
  // A later change of the service reaches no one.
  session_.ProcessEvents();
}

TEST_F(SpotifyPlayListTreeTest, DumpWritesTheTreeIndented) {
  std::unique_ptr<Spotify::PlayListContainer> container(session_.GetPlayListContainer());
  session_.ProcessEvents();
  session_.ProcessEvents();
  // Cleared after loading, so the text checked below comes from the dump alone.
  Log::memory().clear();
  container->Dump(0);
  const QString log = Log::memory().toText();
  // Each level adds one space: B sits in the folder at two, its track at three. A 90 second track
  // reads as 1 minute and 30 seconds.
  for (const char* line :
       {"PlayListContainer", " PlayList [A]", "  Track [Intro] [3]mins [5]secs", " Folder [F]",
        "  PlayList [B]", "   Track [Lost Abroad] [1]mins [30]secs", "  Track [Short One] [0]mins [1]secs"})
    EXPECT_TRUE(log.contains(QLatin1String(line))) << line << "\n" << qPrintable(log);
  Log::memory().clear();
}

}  // namespace
