// The real program keeps the volumes the operator set, and says so in its log when the machine has
// no sound card mixer to set the microphone on.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"

TEST(TheQorvaneVolume, TheVolumesSurviveARunAndAMissingMixerIsLogged) {
  PlayerFolders folders;
  QDir().mkpath(folders.dataDir());
  writeText(folders.data(QStringLiteral("TheQorvane.ini")),
            "[SettingsForm]\r\n" + configVersionLine() + "\r\n" +
                "SliderVol_Position=35\r\nSliderMaster_Position=60\r\nSliderRandomVol_Position=35\r\n");

  PlayerProcess player(folders, {});
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly());

  const QByteArray settings = readText(folders.data(QStringLiteral("TheQorvane.ini")));
  for (const char* line : {"SliderVol_Position=35", "SliderMaster_Position=60", "SliderRandomVol_Position=35"})
    EXPECT_TRUE(settings.contains(line)) << line;
  // Where the machine has no sound card (the machines the tests run on), the log says so.
  QFile cards(QStringLiteral("/proc/asound/cards"));
  const bool noCard = !cards.open(QIODevice::ReadOnly) || cards.readAll().contains("no soundcards");
  if (noCard) {
    EXPECT_TRUE(logText(folders).contains(QStringLiteral("Mixer: no sound card found")));
  }
}
