// The real program builds its station tree at the first showing and leaves an unchanged user
// station list as it was.

#include <gtest/gtest.h>

#include <QDir>

#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"

TEST(TheQorvaneRadio, AStartAndStopWithoutAChangeLeaveTheUsersStationsByteForByte) {
  PlayerFolders folders;
  QDir().mkpath(folders.dataDir());
  const QByteArray stations = "[--- Your Favorite Radio Stations ---]\r\nOld Favourite=" +
                              folders.data(QStringLiteral("FavoriteRadioStations/old.pls")).toUtf8() +
                              "\r\n[Jazz]\r\nBlue=" + folders.data(QStringLiteral("Radiostations/Jazz/b.pls")).toUtf8() +
                              "\r\n";
  writeText(folders.data(QStringLiteral("RadioStations.ini")), stations);

  PlayerProcess player(folders, {});
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  // The tree is built at the window's first showing.
  ASSERT_TRUE(player.waitUntilMainThreadSettles(300));
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly());
  EXPECT_EQ(readText(folders.data(QStringLiteral("RadioStations.ini"))), stations);
  EXPECT_TRUE(logText(folders).contains(QStringLiteral("HandleRadioStations")));
}
