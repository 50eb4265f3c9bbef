// The real program keeps the credit count of the last run: started on a settings file that keeps
// three credits, made ready (which enables the key hook) and stopped as a kiosk stops it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "platform/ini/IniDocument.h"
#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"
#include "tests/support/AudioFixtures.h"

namespace {

class TheQorvaneCredit : public ::testing::Test {
 protected:
  static constexpr int kReadyWaitMs = 20000;

  void SetUp() override {
    const QString built = QFileInfo(QStringLiteral(QORVANE_BINARY)).absolutePath();
    QDir().mkpath(folders.app(QStringLiteral("skins")));
    for (const char* name : {"skins/Retro.zip", "Icons.zip"}) {
      const QString member = QString::fromLatin1(name);
      QFile::remove(folders.app(member));
      ASSERT_TRUE(QFile::copy(built + QLatin1Char('/') + member, folders.app(member))) << name;
    }
    const QString music = folders.root() + QStringLiteral("/music");
    QDir().mkpath(music);
    QFile song(music + QStringLiteral("/Alive.mp3"));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.write(fixtures::makeMp3(3));
  }

  IniDocument settings() const {
    IniDocument ini;
    ini.load(folders.data(QStringLiteral("TheQorvane.ini")), 1 << 20);
    return ini;
  }

  PlayerFolders folders;
};

TEST_F(TheQorvaneCredit, TheKeptCreditOutlivesARunStoppedBySigterm) {
  writeText(folders.data(QStringLiteral("TheQorvane.ini")),
            kUtf8Bom + "[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=" +
                folders.root().toUtf8() + "/music\r\n[CreditMode]\r\nLastCredit=3\r\n");
  PlayerProcess player(folders, {});
  player.setEnvironmentValue(QStringLiteral("QORVANE_AUDIO"), QStringLiteral("null"));
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  // Ready: the first run is over on disk, in the same ready steps that enable the hook.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return settings().hasSection(QStringLiteral("FirstTimeEver")); }, kReadyWaitMs))
      << qPrintable(player.standardError());
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());
  EXPECT_EQ(settings().readString(QStringLiteral("CreditMode"), QStringLiteral("LastCredit"), QString()),
            QStringLiteral("3"));
  EXPECT_TRUE(logText(folders).contains(QStringLiteral("Enabling keyboard hook")));
}

}  // namespace
