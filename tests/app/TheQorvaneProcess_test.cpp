// Runs the real program as a child process on temporary folders and stops it
// the way a kiosk is stopped: with SIGTERM.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "core/ProcessValues.h"
#include "platform/memory/HugePageSlabs.h"
#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"

// Nothing is written to the folders beforehand, so the data folder, the settings file and the log
// checked below all come from this one run. They are read only after the stop, when the player has
// finished writing them.
TEST(TheQorvaneProcess, RunsOnAFreshDataFolderAndStopsCleanlyOnSigterm) {
  PlayerFolders folders;
  PlayerProcess player(folders, {});
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly());

  EXPECT_TRUE(QFileInfo(folders.dataDir()).isDir());
  EXPECT_TRUE(readText(folders.data(QStringLiteral("TheQorvane.ini"))).contains(configVersionLine()));
  // The lock file marks a running player, so an orderly end has to remove it. A killed player
  // leaves it behind, which the crash test further down relies on.
  EXPECT_FALSE(QFileInfo::exists(folders.data(QStringLiteral("TheQorvane.lock"))));
  const QString log = QString::fromUtf8(readText(folders.data(QStringLiteral("log.sil"))));
  // Each expected line is looked for on its own, so their order in the log is not checked. Signal
  // 15 is SIGTERM, and "CleanUp done" shows that the shutdown ran through instead of being cut
  // short.
  for (const QString& line :
       {QString(60, QLatin1Char('#')),
        // The temporary program folder holds no program file, so its date is unknown.
        QStringLiteral("## Date : Unknown                             ##"),
        QStringLiteral("## Starting application with parameters <>                ##"),
        QStringLiteral("## Windows Version <61>                                   ##"),
        QStringLiteral("APPDIR : ") + folders.appDir(), QStringLiteral("DATADIR: ") + folders.dataDir(),
        QStringLiteral("Compiled without EurekaLog."),
        QStringLiteral("Application: Running version <" QORVANE_VERSION ">"),
        QStringLiteral("Application: Signal <15> received - closing"), QStringLiteral("CleanUp done")}) {
    EXPECT_TRUE(log.contains(line)) << qPrintable(line);
  }
}

// Both skips depend on the machine or the build, not on the player. The kernel puts the active
// mode in brackets, as in "always [madvise] never", so a system set to always or never is skipped
// here.
TEST(TheQorvaneProcess, ThePlayerKeepsItsHeapOnHugePagesBesideTheUsersOwnAllocatorSettings) {
  // The allocator asks for huge pages only where the system gives them on request.
  if (!readText(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")).contains("[madvise]"))
    GTEST_SKIP() << "This system does not give huge pages on request";
  // A build with its memory checked has an allocator of its own.
  if (!HugePageSlabs::Enabled()) GTEST_SKIP() << "The memory checker's allocator runs this build";
  PlayerFolders folders;
  PlayerProcess player(folders, {});
  // The variable already holds a setting of the user's when the player starts, so this run covers
  // a heap set up beside a value that is already there.
  player.setEnvironmentValue(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.arena_max=4"));
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  // This has to be asked while the player runs, because the process's memory map is gone once it
  // has stopped.
  EXPECT_TRUE(player.heapMarkedForHugePages());
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly());
}

TEST(TheQorvaneProcess, BringsTheConfigurationUpToDateByTheForceRules) {
  // The number is worked out from the version under test, so the cases that use it look like
  // settings saved by this same version and stay valid when the version changes.
  const QByteArray same = QByteArray::number(VersionNumberOf(QStringLiteral(QORVANE_VERSION)));
  // The leading line break ends the "Config version=" line that this text is appended to; without
  // it the section header would become part of the version value.
  const QByteArray notFirstRun = "\r\n[FirstTimeEver]\r\nFirstTime=false\r\n";
  struct Case {
    const char* name;
    QByteArray settings;  // empty: no settings file
    std::map<QString, QByteArray> appFiles;
    std::map<QString, QByteArray> dataFiles;
    std::map<QString, QByteArray> expectedData;
    std::map<QString, QByteArray> expectedApp;
  };
  // A file that must not exist is written as this text in the expectation maps, so one comparison
  // with what readText returns covers both contents and absence.
  const QByteArray absent = "<absent>";
  const std::map<QString, QByteArray>& userFiles = userConfigurationFiles();
  // Only files listed in a case's expectations are checked. The cases differ in who wins: in the
  // first, the user's vis.ini stays but english.ini is replaced; in the second, both of the user's
  // files stay and only the missing vis.ini is copied; in the third, the shipped files replace all
  // three, yet the fonts file is kept.
  const Case cases[] = {
      {"no settings file: missing files copied, languages forced, fonts reset",
       "",
       {},
       {{"vis.ini", "vis-user"},
        {"languages/english.ini", "[Test]\r\nfile=english-user\r\n"},
        {"Fonts_The Qorvane.ini", "fonts"},
        {"FontsWindowed_The Qorvane.ini", "fontsw"}},
       {{"vis.ini", "vis-user"},
        {"Visuals.ini", "visuals-shipped"},
        {"languages/english.ini", "[Test]\r\nfile=english-shipped\r\n"},
        {"Fonts_The Qorvane.ini", absent},
        {"FontsWindowed_The Qorvane.ini", absent}},
       {}},
      {"same version: only missing files copied",
       "[SettingsForm]\r\nConfig version=" + same + notFirstRun,
       {},
       {{"Visuals.ini", "visuals-user"},
        {"languages/english.ini", "[Test]\r\nfile=english-user\r\n"},
        {"Fonts_The Qorvane.ini", "fonts"}},
       {{"vis.ini", "vis-shipped"},
        {"Visuals.ini", "visuals-user"},
        {"languages/english.ini", "[Test]\r\nfile=english-user\r\n"},
        {"Fonts_The Qorvane.ini", "fonts"}},
       {}},
      {"new installation: defaults replace the copies, keyboard layout dropped",
       "[SettingsForm]\r\nConfig version=" + same + notFirstRun,
       {{"newInstallation.ini", "flag"}},
       userFiles,
       {{"vis.ini", "vis-shipped"},
        {"Visuals.ini", "visuals-shipped"},
        {"languages/english.ini", "[Test]\r\nfile=english-shipped\r\n"},
        {"keyboard.ini", absent},
        {"Fonts_The Qorvane.ini", "fonts"}},
       {{"newInstallation.ini", absent}}},
  };
  // Each case gets folders and a player of its own, so no file from one case can satisfy or spoil
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerFolders folders;
    // An empty text means that no file is written at all, which is a different start from one that
    // finds an empty file. The three bytes in front are the UTF-8 byte order mark.
    if (!c.settings.isEmpty())
      writeText(folders.data(QStringLiteral("TheQorvane.ini")), "\xEF\xBB\xBF" + c.settings);
    for (const auto& [name, text] : c.appFiles) writeText(folders.app(name), text);
    for (const auto& [name, text] : c.dataFiles) writeText(folders.data(name), text);

    PlayerProcess player(folders, {});
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(player.waitUntilUp());
    ASSERT_TRUE(player.stop());
    EXPECT_TRUE(player.exitedCleanly());

    for (const auto& [name, text] : c.expectedData) {
      // The running player adds the texts it translates to its language file.
      if (name.startsWith(QStringLiteral("languages/"))) {
        // Only the beginning is compared: a kept file still starts with "file=english-user"
        // whatever was added after it, while a replaced one starts with "file=english-shipped" and
        // fails.
        EXPECT_TRUE(readText(folders.data(name)).startsWith(text)) << qPrintable(name);
      } else {
        EXPECT_EQ(readText(folders.data(name)), text) << qPrintable(name);
      }
    }
    for (const auto& [name, text] : c.expectedApp)
      EXPECT_EQ(readText(folders.app(name)), text) << qPrintable(name);
    // This holds for every case, including the one that began without a settings file: after a run
    // the file carries the current version.
    EXPECT_TRUE(readText(folders.data(QStringLiteral("TheQorvane.ini"))).contains(configVersionLine()));
  }
}

TEST(TheQorvaneProcess, ASecondStartEndsAtOnceUnlessItIsARestart) {
  PlayerFolders folders;
  // Already in the player's encoding, so the start does not convert it.
  const QByteArray settingsBefore = "\xEF\xBB\xBF[TMainForm]\r\nShowSplash=0\r\n";
  writeText(folders.data(QStringLiteral("TheQorvane.ini")), settingsBefore);
  PlayerProcess first(folders, {});
  ASSERT_TRUE(first.start());
  ASSERT_TRUE(first.waitUntilUp());
  // The first player writes its file once itself, when it is ready.
  const QString settingsPath = folders.data(QStringLiteral("TheQorvane.ini"));
  // The text written above has no such section, so its appearance shows that the first player's
  // own write has happened. A snapshot taken earlier could differ later because of that write, and
  // the second start would be blamed for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return readText(settingsPath).contains("[FirstTimeEver]"); },
                              PlayerProcess::kTimeoutMs));
  const QByteArray settingsWhileRunning = readText(settingsPath);

  PlayerProcess second(folders, {});
  ASSERT_TRUE(second.start());
  // No signal is sent to the second player; it has to end by itself, and cleanly, while the first
  // keeps running with its settings file untouched.
  ASSERT_TRUE(second.waitForExit());
  EXPECT_TRUE(second.exitedCleanly());
  EXPECT_TRUE(first.running());
  EXPECT_EQ(readText(settingsPath), settingsWhileRunning);

  // A restart is started while the closing player may still run; it takes over.
  PlayerProcess restarted(folders, {QStringLiteral("restart")});
  // The order matters: the restart must begin while the first player still holds the data folder.
  // Started after the stop, it would be an ordinary start and would not show any waiting or taking
  // over.
  ASSERT_TRUE(restarted.start());
  ASSERT_TRUE(first.stop());
  EXPECT_TRUE(first.exitedCleanly());
  const QString firstLog = QString::fromUtf8(readText(folders.data(QStringLiteral("log.sil"))));
  EXPECT_TRUE(firstLog.contains(QStringLiteral("Application: Another instance asked to show the window")));

  ASSERT_TRUE(restarted.waitUntilUp());
  ASSERT_TRUE(restarted.stop());
  EXPECT_TRUE(restarted.exitedCleanly());
  const QString restartedLog = QString::fromUtf8(readText(folders.data(QStringLiteral("log.sil"))));
  EXPECT_TRUE(restartedLog.contains(QStringLiteral("## Starting application with parameters <restart>")));
}

// A player that crashed leaves its lock file and its socket's name behind; the next start runs.
TEST(TheQorvaneProcess, APlayerThatCrashedDoesNotKeepTheNextStartOut) {
  PlayerFolders folders;
  writeText(folders.data(QStringLiteral("TheQorvane.ini")), "\xEF\xBB\xBF[TMainForm]\r\nShowSplash=0\r\n");
  {
    // The inner block ends the crashed player's object before the next player is created on the
    // same folders.
    PlayerProcess crashed(folders, {});
    ASSERT_TRUE(crashed.start());
    // The kill comes only after the socket is open, so that its name is really left behind for the
    // next start to deal with.
    ASSERT_TRUE(crashed.waitUntilListening());
    // SIGKILL cannot be caught, so none of the player's cleanup runs, as in a real crash.
    ASSERT_EQ(::kill(pid_t(crashed.processId()), SIGKILL), 0);
    ASSERT_TRUE(crashed.waitForExit());
  }
  // Without a leftover lock file the rest of the test would prove nothing, so this stops it here.
  ASSERT_TRUE(QFileInfo::exists(folders.data(QStringLiteral("TheQorvane.lock"))));
  // With the old log gone, the lines checked below can only come from the next player.
  QFile::remove(folders.data(QStringLiteral("log.sil")));

  PlayerProcess next(folders, {});
  ASSERT_TRUE(next.start());
  ASSERT_TRUE(next.waitUntilListening());
  EXPECT_TRUE(next.running());
  ASSERT_TRUE(next.stop());
  EXPECT_TRUE(next.exitedCleanly());
  const QString log = QString::fromUtf8(readText(folders.data(QStringLiteral("log.sil"))));
  EXPECT_TRUE(log.contains(QStringLiteral("Application: Signal <15> received - closing")));
  EXPECT_FALSE(log.contains(QStringLiteral("Another instance already running")));
  // The lock left by the crash is gone too: the next player's orderly stop leaves no lock file
  // behind.
  EXPECT_FALSE(QFileInfo::exists(folders.data(QStringLiteral("TheQorvane.lock"))));
}

// No player is started here. The test looks in the folder of the built program itself, where the
// other tests use temporary program folders.
TEST(TheQorvaneProcess, TheBuildPutsTheDefaultConfigurationBesideTheProgram) {
  const QDir programFolder = QFileInfo(QStringLiteral(QORVANE_BINARY)).dir();
  for (const char* name :
       {"configuration/vis.ini", "configuration/Visuals.ini", "configuration/languages/english.ini"}) {
    EXPECT_TRUE(QFileInfo(programFolder.filePath(QString::fromLatin1(name))).isFile()) << name;
  }
}

TEST(TheQorvaneProcess, SigtermWithAQueuedSongSavesTheQueueAndThePlayCounts) {
  PlayerFolders folders;
  QTemporaryDir music;
  const QString song = music.filePath(QStringLiteral("a.mp3"));
  // The song exists but is empty, so it can be listed and queued without holding any sound.
  writeText(song, "");
  QDir().mkpath(folders.dataDir());
  writeText(
      folders.data(QStringLiteral("TheQorvane.ini")),
      "[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=" + music.path().toUtf8() + "\r\n");
  // The length of 180 seconds in this line agrees with the 03:00 in the queue entry below.
  writeText(folders.data(QStringLiteral("Library.db")),
            "Alive}|{Zefra}|{Gold}|{" + song.toUtf8() + "}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n");
  const QString queueFile = folders.data(QStringLiteral("queue.qvp"));
  writeText(queueFile, song.toUtf8() + "\r\nZefra\r\nAlive\r\n03:00\r\nGold\r\n");

  PlayerProcess player(folders, {});
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  // The saved queue is taken in (and its file removed) once the import has ended.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(queueFile); }, PlayerProcess::kTimeoutMs));
  QElapsedTimer clock;
  clock.start();
  // The stop gets five seconds, and the clock around it checks the same limit on the time that
  // really passed.
  ASSERT_TRUE(player.stop(5000));
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_TRUE(player.exitedCleanly());

  // The queue file was seen to be gone before the stop, so finding the song in it now means that
  // the shutdown wrote it anew.
  EXPECT_TRUE(readText(queueFile).contains(song.toUtf8()));
  EXPECT_TRUE(QFileInfo::exists(folders.data(QStringLiteral("usage.db"))));
  EXPECT_TRUE(readText(folders.data(QStringLiteral("log.sil"))).contains("CleanUp done"));
}
