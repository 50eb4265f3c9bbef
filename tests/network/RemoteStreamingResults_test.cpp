// A streaming search's songs reach the client that asked: kept for its address and pushed to it as
// SpotifySearchResultReady; a client gone before they came loses them; a later search's songs
// replace the list while a song of the earlier one stays valid wherever it is held.

#include <gtest/gtest.h>

#include <QTest>

#include "network/remote/TRemoteControlled.h"
#include "tests/network/RawClient.h"
#include "tests/network/RecordingInterpreter.h"
#include "tests/network/RemoteServerFixture.h"

namespace {

TSongPtr streamed(int id) {
  return std::make_shared<TSong>(QStringLiteral("Song %1").arg(id), QStringLiteral("Band"), QStringLiteral("Piers"),
                                 QStringLiteral("sim:track:%1").arg(id), QString(), QString(), QString(),
                                 QStringLiteral("Spotify"), 60, 3);
}

using RemoteStreamingResults = RemoteServerFixture;

TEST_F(RemoteStreamingResults, TheAskingClientGetsItsSongsPushedAndAGoneOneLosesThem) {
  start();
  RawClient phone(port());
  ASSERT_TRUE(waitForClient(QStringLiteral("127.0.0.1")));

  const TSongPtr first = streamed(1);
  server->SetPendingSearchClient(QStringLiteral("127.0.0.1"));
  server->StreamingResults({first, streamed(2)});
  ASSERT_TRUE(phone.readUntil("SpotifySearchResultReady\r\n;DONE;"));
  EXPECT_EQ(server->GetClientResults(QStringLiteral("127.0.0.1")).size(), 2);

  // A later search replaces the list; the song held elsewhere (queued, playing) lives on.
  TSongPtr held = first;
  server->StreamingResults({streamed(3)});
  ASSERT_TRUE(phone.readUntil("SpotifySearchResultReady\r\n;DONE;", 2));
  EXPECT_EQ(server->GetClientResults(QStringLiteral("127.0.0.1")).value(0)->GetFileName(),
            QStringLiteral("sim:track:3"));
  EXPECT_EQ(held->GetFileName(), QStringLiteral("sim:track:1"));

  server->SetPendingSearchClient(QStringLiteral("127.0.0.9"));
  server->StreamingResults({streamed(4)});
  EXPECT_TRUE(server->GetClientResults(QStringLiteral("127.0.0.9")).isEmpty());
  EXPECT_TRUE(logged(QStringLiteral("Remote(127.0.0.9) streaming results dropped: the client has gone")));
  EXPECT_EQ(interpreter->requests(), (QStringList{"SpotifySearchResultReady", "SpotifySearchResultReady"}));
}

}  // namespace
