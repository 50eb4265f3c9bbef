// The running player beside the simulated service: the service never sits in
// the program files, and a backend named in the environment does not disturb
// a start and a stop.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"

namespace {

TEST(StreamingProcess, TheProgramFilesHoldNoSymbolOfTheSimulatedService) {
  const QString launcher = QStringLiteral(QORVANE_BINARY);
  const QString player = QFileInfo(launcher).dir().filePath(QStringLiteral("TheQorvanePlayer"));
  for (const QString& program : {launcher, player}) {
    SCOPED_TRACE(qPrintable(program));
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-C"), program});
    if (!nm.waitForStarted()) GTEST_SKIP() << "nm is not installed";
    ASSERT_TRUE(nm.waitForFinished(60000));
    const QByteArray symbols = nm.readAllStandardOutput();
    ASSERT_FALSE(symbols.isEmpty());
    for (const char* name :
         {"SimStreamingService", "SimMusicDelivery", "SimCatalogue", "qorvane_streaming_service"})
      EXPECT_FALSE(symbols.contains(name)) << name;
  }
}

TEST(StreamingProcess, StartsAndStopsWithTheSimulatedBackendNamed) {
  PlayerFolders folders;
  PlayerProcess player(folders, {});
  player.setEnvironmentValue(QStringLiteral("QORVANE_STREAMING_BACKEND"),
                             QStringLiteral(QORVANE_SIM_STREAMING_MODULE));
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly());
}

}  // namespace
