#pragma once
// The real program as a kiosk runs it, on a PlayerFolders pair: the shipped
// skins and icons copied in, a music root of silent MP3s, a settings file that
// knows the root; started, run until the player is ready (its first run is
// then over on disk) and stopped with SIGTERM.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

#include "platform/ini/IniDocument.h"
#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"
#include "tests/support/AudioFixtures.h"

class ReadyPlayerRun : public ::testing::Test {
 protected:
  static constexpr int kReadyWaitMs = 20000;

  // Copies the shipped files (as "skins/Retro.zip") from beside the built binary.
  void ship(const QStringList& members) {
    const QString built = QFileInfo(QStringLiteral(QORVANE_BINARY)).absolutePath();
    QDir().mkpath(folders.app(QStringLiteral("skins")));
    for (const QString& member : members) {
      QFile::remove(folders.app(member));
      ASSERT_TRUE(QFile::copy(built + QLatin1Char('/') + member, folders.app(member))) << qPrintable(member);
    }
  }

  // The music root's songs, and a settings file that knows only that root, followed by more.
  void writeRootAndSettings(const QStringList& songs, const QByteArray& moreSettings = {}) {
    const QString music = folders.root() + QStringLiteral("/music");
    QDir().mkpath(music);
    for (const QString& song : songs) {
      QFile file(music + QLatin1Char('/') + song);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(fixtures::makeMp3(3));
    }
    writeText(folders.data(QStringLiteral("TheQorvane.ini")),
              kUtf8Bom + "[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=" + music.toUtf8() +
                  "\r\n" + moreSettings);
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
