// The program as a technician installs it: `cmake --install` into a prefix
// that is then moved and made read-only, as a package's files lie under /usr.
// The prefix holds the program folder with its layout, a command that starts
// it, the desktop's menu entry, the icon and the licence texts; the installed
// command finds its program folder from where it really lies, comes up on a
// small library, plays a song a phone queues, and ends on SIGTERM with 0.

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>

#include "platform/tags/TagFile.h"
#include "tests/app/RemotePlayerRun.h"

namespace {

constexpr int kInstallMs = 120000;

class InstalledProgram : public RemotePlayerRun {
 protected:
  void SetUp() override {
    port = freePort();
    ASSERT_NE(port, 0);
    staged = folders.root() + QStringLiteral("/staged");
    prefix = folders.root() + QStringLiteral("/moved/usr");
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(
        QStringLiteral(QORVANE_CMAKE_COMMAND),
        {QStringLiteral("--install"), QStringLiteral(QORVANE_BUILD_DIR), QStringLiteral("--prefix"), staged});
    ASSERT_TRUE(install.waitForFinished(kInstallMs));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().constData();
    // Nothing may point back into the place the files were installed to.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(prefix).absolutePath()));
    ASSERT_TRUE(QDir().rename(staged, prefix));
    setWritable(false);
  }

  void TearDown() override { setWritable(true); }

  void setWritable(bool writable) {
    QDirIterator it(prefix, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    QStringList paths{prefix};
    while (it.hasNext()) paths << it.next();
    for (const QString& path : paths) {
      const QFileInfo info(path);
      if (info.isSymLink()) continue;
      QFile::Permissions permissions = info.permissions();
      const QFile::Permissions write =
          QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
      QFile::setPermissions(
          path, writable ? permissions | QFile::WriteOwner | QFile::WriteUser : permissions & ~write);
    }
  }

  QString staged;
  QString prefix;
};

TEST_F(InstalledProgram, ThePrefixHoldsTheProgramFolderItsCommandMenuEntryIconAndLicences) {
  const char* files[] = {
      "lib/the-qorvane/TheQorvane",
      "lib/the-qorvane/TheQorvanePlayer",
      "lib/the-qorvane/TheQorvaneCrashPacker",
      "lib/the-qorvane/skins/The Qorvane.zip",
      "lib/the-qorvane/skins/Retro.zip",
      "lib/the-qorvane/configuration/RadioStations.ini",
      "lib/the-qorvane/configuration/languages/english.ini",
      "lib/the-qorvane/Icons.zip",
      "lib/the-qorvane/Icons-COPYRIGHT.txt",
      "lib/the-qorvane/no-cover-art-300x300.png",
      "lib/the-qorvane/Spotify-Logo.png",
      "share/applications/the-qorvane.desktop",
      "share/icons/hicolor/48x48/apps/the-qorvane.png",
      "share/icons/hicolor/64x64/apps/the-qorvane.png",
      "share/icons/hicolor/128x128/apps/the-qorvane.png",
      "share/doc/the-qorvane/copyright",
      "share/doc/the-qorvane/changelog.gz",
      "share/doc/the-qorvane/Icons-COPYRIGHT.txt",
      "share/the-qorvane/autostart/the-qorvane.desktop",
  };
  for (const char* file : files) EXPECT_TRUE(QFileInfo(prefix + '/' + QLatin1String(file)).isFile()) << file;
  EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/lib/the-qorvane/RadioStations")).isDir());
  EXPECT_GT(QDir(prefix + QStringLiteral("/lib/the-qorvane/RadioStations"))
                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                .size(),
            0);

  // A relative link, so the prefix may move.
  const QFileInfo command(prefix + QStringLiteral("/bin/the-qorvane"));
  ASSERT_TRUE(command.isSymLink());
  EXPECT_EQ(QFile::symLinkTarget(command.filePath()),
            QFileInfo(prefix + QStringLiteral("/lib/the-qorvane/TheQorvane")).canonicalFilePath());
  EXPECT_TRUE(command.isExecutable());

  for (int size : {48, 64, 128}) {
    const QImage icon(prefix + QStringLiteral("/share/icons/hicolor/%1x%1/apps/the-qorvane.png").arg(size));
    EXPECT_EQ(icon.size(), QSize(size, size));
  }

  // The autostart entry is installed where no desktop reads it: the operator copies it to enable it.
  EXPECT_FALSE(QFileInfo::exists(prefix + QStringLiteral("/etc")));
  const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  if (validate.isEmpty())
    GTEST_SKIP() << "desktop-file-validate is not installed: the entries are not validated";
  for (const char* entry :
       {"share/applications/the-qorvane.desktop", "share/the-qorvane/autostart/the-qorvane.desktop"}) {
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(validate, {prefix + '/' + QLatin1String(entry)});
    ASSERT_TRUE(check.waitForFinished(kInstallMs));
    EXPECT_EQ(check.exitCode(), 0) << entry << ": " << check.readAll().constData();
    EXPECT_EQ(check.readAll(), QByteArray()) << entry;
  }
}

TEST_F(InstalledProgram, TheMovedReadOnlyCopyComesUpPlaysAQueuedSongAndEndsOnSigterm) {
  writeRootAndSettings({}, remoteSettings());
  const QString song = folders.root() + QStringLiteral("/music/Tide.mp3");
  {
    QFile file(song);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Long enough to be playing when the phone hears it start.
    file.write(fixtures::makeMp3(60));
  }
  {
    TagFile tags(song);
    ASSERT_TRUE(tags.isOpen());
    tags.setArtist(QStringLiteral("Amber Coast"));
    tags.setAlbum(QStringLiteral("Shore"));
    tags.setTitle(QStringLiteral("Tide"));
    ASSERT_TRUE(tags.save());
  }

  PlayerProcess player(folders, {});
  player.runInstalled(prefix + QStringLiteral("/bin/the-qorvane"));
  ASSERT_TRUE(startReady(player)) << qPrintable(player.standardError());
  RawClient phone(port);
  ASSERT_TRUE(phone.connected());
  const QByteArray row = "Amber Coast;Shore;Tide;" + song.toUtf8() + ";";
  ASSERT_TRUE(phone.send("AddToQueue;" + row + "DONE;"));
  ASSERT_TRUE(phone.readUntil("GetNowPlayingSong\r\n" + row, 1, kReadyWaitMs)) << phone.received.constData();

  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());
  const QString log = logText(folders);
  EXPECT_TRUE(log.contains(QStringLiteral("APPDIR : ") + prefix + QStringLiteral("/lib/the-qorvane\n")) ||
              log.contains(QStringLiteral("APPDIR : ") + prefix + QStringLiteral("/lib/the-qorvane\r\n")))
      << qPrintable(log.left(2000));
  EXPECT_TRUE(log.contains(QStringLiteral("Application Ready")));
  EXPECT_TRUE(log.contains(QStringLiteral("CleanUp done")));
}

}  // namespace
