// Two starts of the real program: the first applies the standard option set
// and ends the first run on disk as soon as the player is ready, so the second
// loads the skin and keeps the equaliser bands and options the operator chose
// in between, with no option set applied again.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "core/ProcessValues.h"
#include "platform/ini/IniDocument.h"
#include "settings/OptionPresets.h"
#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"
#include "tests/support/AudioFixtures.h"

class TheQorvaneFirstRun : public ::testing::Test {
 protected:
  static constexpr int kReadyWaitMs = 20000;

  void SetUp() override {
    const QString built = QFileInfo(QStringLiteral(QORVANE_BINARY)).absolutePath();
    QDir().mkpath(folders.app(QStringLiteral("skins")));
    for (const char* name : {"skins/The Qorvane.zip", "skins/Retro.zip", "Icons.zip"}) {
      const QString member = QString::fromLatin1(name);
      QFile::remove(folders.app(member));
      ASSERT_TRUE(QFile::copy(built + QLatin1Char('/') + member, folders.app(member))) << name;
    }
    // A fresh data folder that knows only its one music root of two songs.
    const QString music = folders.root() + QStringLiteral("/music");
    QDir().mkpath(music);
    for (const char* title : {"/Alive.mp3", "/Bright.mp3"}) {
      QFile song(music + QString::fromLatin1(title));
      ASSERT_TRUE(song.open(QIODevice::WriteOnly));
      song.write(fixtures::makeMp3(3));
    }
    writeText(folders.data(QStringLiteral("TheQorvane.ini")),
              kUtf8Bom + "[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=" + music.toUtf8() +
                  "\r\n");
  }

  IniDocument settings() const {
    IniDocument ini;
    ini.load(folders.data(QStringLiteral("TheQorvane.ini")), 1 << 20);
    return ini;
  }

  // Starts the player, waits until it has ended its first run on disk, stops it with SIGTERM.
  void runUntilReady() {
    PlayerProcess player(folders, {});
    player.setEnvironmentValue(QStringLiteral("QORVANE_AUDIO"), QStringLiteral("null"));
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(player.waitUntilUp());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return settings().hasSection(QStringLiteral("FirstTimeEver")); }, kReadyWaitMs))
        << qPrintable(player.standardError());
    ASSERT_TRUE(player.stop());
    EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());
  }

  PlayerFolders folders;
};

TEST_F(TheQorvaneFirstRun, TheSecondStartKeepsTheChosenSkinBandsAndOptions) {
  runUntilReady();
  {
    const IniDocument first = settings();
    EXPECT_FALSE(first.readBool(QStringLiteral("FirstTimeEver"), QStringLiteral("FirstTime"), true));
    EXPECT_EQ(first.readString(QStringLiteral("TMainForm"), QStringLiteral("InfoVersion"), QString()),
              QString::number(NewsVersion));
    const QString log = logText(folders);
    EXPECT_TRUE(log.contains(QStringLiteral("Application Ready")));
    // The standard set, in the first layout (covers in the library itself).
    for (const auto& [caption, on] : OptionPresets::Standard(7))
      EXPECT_EQ(first.readString(QStringLiteral("PropertyList"), caption + QStringLiteral("_On"), QString()),
                on ? QStringLiteral("1") : QStringLiteral("0"))
          << qPrintable(caption);
    EXPECT_EQ(first.readString(QStringLiteral("SettingsForm"), QStringLiteral("QueueSize"), QString()), "5");
    EXPECT_EQ(first.readString(QStringLiteral("SettingsForm"), QStringLiteral("FadeBar_Position"), QString()), "4");
    EXPECT_EQ(first.readString(QStringLiteral("SettingsForm"), QStringLiteral("OverlapBar_Position"), QString()),
              "-4");
    EXPECT_TRUE(log.contains(QStringLiteral("Settings: Standard settings")));
    // Applied before the first showing: no option's effect ran, so no rebuild and no restart.
    EXPECT_FALSE(log.contains(QStringLiteral("Settings: Changing property")));
    EXPECT_FALSE(log.contains(QStringLiteral("Settings: Restarting")));
  }

  // The operator's choices between the runs.
  const QStringList bands = {QStringLiteral("Slider80_Position"),  QStringLiteral("Slider170_Position"),
                             QStringLiteral("Slider310_Position"), QStringLiteral("Slider600_Position"),
                             QStringLiteral("Slider1k_Position"),  QStringLiteral("Slider3k_Position"),
                             QStringLiteral("Slider6k_Position"),  QStringLiteral("Slider12k_Position"),
                             QStringLiteral("Slider14k_Position"), QStringLiteral("Slider16k_Position")};
  {
    IniDocument chosen = settings();
    chosen.writeString(QStringLiteral("TMainForm"), QStringLiteral("Skin"),
                       QStringLiteral("The Qorvane.zip"));
    for (int i = 0; i < bands.size(); ++i)
      chosen.writeString(QStringLiteral("SettingsForm"), bands.at(i), QString::number(i - 4));
    chosen.writeString(QStringLiteral("PropertyList"), QStringLiteral("____Show clock_On"),
                       QStringLiteral("0"));
    chosen.writeString(QStringLiteral("PropertyList"), QStringLiteral("____Show Search icon_On"),
                       QStringLiteral("1"));
    ASSERT_TRUE(chosen.save(folders.data(QStringLiteral("TheQorvane.ini"))));
  }

  runUntilReady();
  EXPECT_TRUE(logText(folders).contains(QStringLiteral("Main: Loading Skin <The Qorvane.zip>")));
  const IniDocument second = settings();
  for (int i = 0; i < bands.size(); ++i)
    EXPECT_EQ(second.readString(QStringLiteral("SettingsForm"), bands.at(i), QString()),
              QString::number(i - 4))
        << qPrintable(bands.at(i));
  EXPECT_EQ(second.readString(QStringLiteral("PropertyList"), QStringLiteral("____Show clock_On"), QString()),
            QStringLiteral("0"));
  EXPECT_EQ(
      second.readString(QStringLiteral("PropertyList"), QStringLiteral("____Show Search icon_On"), QString()),
      QStringLiteral("1"));
  EXPECT_FALSE(logText(folders).contains(QStringLiteral("Settings: Standard settings")));
}
