// The real program checking for updates at its start against a site that floods header lines,
// drips them a byte a second, or drips its document: the stop ends the player within two
// seconds, whatever the request is doing.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"
#include "tests/support/TinyHttpServer.h"

TEST(TheQorvaneHostileSites, AStopWhileTheUpdateCheckReadsEndsWithinTwoSeconds) {
  TinyHttpServer::Resource flood;
  flood.endlessHeaders = true;
  TinyHttpServer::Resource dripHeaders = flood;
  dripHeaders.bytesPerSecond = 1;
  TinyHttpServer::Resource dripBody;
  dripBody.contentType = "text/xml";
  dripBody.body = "<";
  dripBody.repeatBody = true;
  dripBody.bytesPerSecond = 1;
  const struct {
    const char* name;
    TinyHttpServer::Resource document;
  } cases[] = {{"header lines without end", flood},
               {"header lines a byte a second", dripHeaders},
               {"the document a byte a second", dripBody}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TinyHttpServer site;
    site.add("/download/version.xml", c.document);
    PlayerFolders folders;
    QDir().mkpath(folders.dataDir());
    writeText(folders.data(QStringLiteral("TheQorvane.ini")),
              "[TMainForm]\r\nShowSplash=0\r\n[PropertyList]\r\n____Check for program updates during "
              "startup_On=1\r\n");
    PlayerProcess player(folders, {});
    player.setEnvironmentValue(QStringLiteral("QORVANE_UPDATE_SITE"), site.url(""));
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(player.waitUntilUp());
    // The answer flows: the request is read while the stop comes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.bytesSent("/download/version.xml") > 0; },
                                PlayerProcess::kTimeoutMs));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(player.stop(10000));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(player.exitedCleanly());
    EXPECT_TRUE(logText(folders).contains(QStringLiteral("FormShow: Checking for updates")));
  }
}
