// The real program against the faults a kiosk meets: stop signals at awkward
// moments, read-only data folders, settings files it cannot read.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "core/ProcessValues.h"
#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"

namespace {

// The longest a stopped player may take to exit.
constexpr int kFaultExitMs = 5000;

QString settingsPath(const PlayerFolders& folders) { return folders.data(QStringLiteral("TheQorvane.ini")); }
// Where the player puts the settings file as it was before a rewrite that changes its structure.
// The cases below check both when this copy must exist and when it must not.
QString badCopyPath(const PlayerFolders& folders) { return settingsPath(folders) + QStringLiteral(".bad"); }

// Takes the write permission of a folder or file away for its lifetime (or
// until given back), so the temporary folder can always be removed.
class PermissionsTaken {
 public:
  // The permissions are read before they are reduced, since giveBack() needs the original ones.
  PermissionsTaken(const QString& path, QFile::Permissions reduced)
      : path_(path), original_(QFile::permissions(path)) {
    QFile::setPermissions(path_, reduced);
  }
  // Runs also when a failed ASSERT leaves the case early. After an explicit giveBack() it sets the
  // same permissions again, which changes nothing.
  ~PermissionsTaken() { giveBack(); }
  void giveBack() { QFile::setPermissions(path_, original_); }

 private:
  QString path_;
  QFile::Permissions original_;
};

// Without write permission on the folder no file can be created, renamed or removed in it, while
// those already there can still be reached.
const QFile::Permissions kReadOnlyFolder =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser;

// A failed ASSERT returns from this helper only, so the calling case still goes on to its own
// checks.
void startRunStop(const PlayerFolders& folders) {
  PlayerProcess player(folders, {});
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  ASSERT_TRUE(player.stop(kFaultExitMs));
  EXPECT_TRUE(player.exitedCleanly());
}

// What a run may leave in the data folder: no temporary file, no lock.
void expectOnlyPlayerFiles(const PlayerFolders& folders) {
  // Paths relative to the data folder. The folder playlists may exist, but a file inside it would
  // be reported, as its path is not listed.
  static const std::set<QString> allowed = {
      "TheQorvane.ini", "TheQorvane.ini.bad",    "log.sil",   "vis.ini",  "Visuals.ini",
      "languages",      "languages/english.ini", "playlists", "usage.db", "duration.db"};
  const QDir data(folders.dataDir());
  // Hidden entries are included so that a leftover whose name starts with a dot is found too.
  QDirIterator it(folders.dataDir(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString name = data.relativeFilePath(it.next());
    EXPECT_TRUE(allowed.count(name)) << "left behind: " << qPrintable(name);
  }
}

// The name goes into the failure trace. The function gets fresh folders, and the data folder is
// searched for leftovers after it returns.
struct FaultCase {
  const char* name;
  std::function<void(const PlayerFolders&)> run;
};

const FaultCase kFaultCases[] = {
    {"read-only data folder, SIGTERM after start: exits, and says the log failure",
     [](const PlayerFolders& folders) {
       const QByteArray settings = kUtf8Bom + "[FirstTimeEver]\r\nFirstTime=false\r\n";
       writeText(settingsPath(folders), settings);
       // Taken after the settings are written, which needs a writable folder. Declared before the
       // player, so the player is gone by the time the permission comes back.
       PermissionsTaken readOnly(folders.dataDir(), kReadOnlyFolder);
       PlayerProcess player(folders, {});
       ASSERT_TRUE(player.start());
       ASSERT_TRUE(player.waitUntilListening());
       ASSERT_TRUE(player.stop(kFaultExitMs));
       EXPECT_TRUE(player.exitedCleanly());
       // No log file can be created in this folder, so standard error is the place left to report
       // the failed writes.
       const QString errors = player.standardError();
       EXPECT_TRUE(errors.contains(QStringLiteral("Unable to dispatch log. Message="))) << qPrintable(errors);
       EXPECT_TRUE(
           errors.contains(QStringLiteral("The Qorvane: %1 was not saved: ").arg(settingsPath(folders))))
           << qPrintable(errors);
       EXPECT_EQ(readText(settingsPath(folders)), settings);
     }},
    {"log.sil a folder, SIGTERM after start: exits cleanly, says the log failure, saves the rest",
     [](const PlayerFolders& folders) {
       writeText(settingsPath(folders), kUtf8Bom + "[FirstTimeEver]\r\nFirstTime=false\r\n");
       // A folder of that name makes opening the log fail while the rest of the data folder stays
       // writable.
       QDir().mkpath(folders.data(QStringLiteral("log.sil")));
       PlayerProcess player(folders, {});
       ASSERT_TRUE(player.start());
       ASSERT_TRUE(player.waitUntilListening());
       ASSERT_TRUE(player.stop(kFaultExitMs));
       EXPECT_TRUE(player.exitedCleanly());
       const QString errors = player.standardError();
       EXPECT_TRUE(errors.contains(QStringLiteral("Unable to dispatch log. Message="))) << qPrintable(errors);
       // The failed log must not keep the other files from being saved.
       EXPECT_TRUE(QFileInfo::exists(folders.data(QStringLiteral("usage.db"))));
       EXPECT_TRUE(QFileInfo(folders.data(QStringLiteral("log.sil"))).isDir());
     }},
    {"settings file mode 000, SIGTERM while its box is open: exits, file untouched",
     [](const PlayerFolders& folders) {
       const QByteArray settings = kUtf8Bom + "[TMainForm]\r\nShowSplash=0\r\n";
       writeText(settingsPath(folders), settings);
       // An empty set of permissions is mode 000: the file exists but cannot be opened for
       // reading.
       PermissionsTaken unreadable(settingsPath(folders), {});
       PlayerProcess player(folders, {});
       ASSERT_TRUE(player.start());
       // The message tells that the player has reached the unreadable file, so the signal comes at
       // that point and not earlier.
       ASSERT_TRUE(player.waitForStandardError(QStringLiteral("Unable to read settings file")));
       ASSERT_TRUE(player.stop(kFaultExitMs));
       EXPECT_TRUE(player.exitedCleanly());
       // The test itself could not read the file back without this.
       unreadable.giveBack();
       EXPECT_EQ(readText(settingsPath(folders)), settings);
       EXPECT_FALSE(QFileInfo::exists(badCopyPath(folders)));
     }},
    {"read-only settings file: the failed last write reaches the log and standard error",
     [](const PlayerFolders& folders) {
       const QByteArray settings = kUtf8Bom + "[FirstTimeEver]\r\nFirstTime=false\r\n";
       writeText(settingsPath(folders), settings);
       // Only the file is read-only. The folder stays writable, so here the failure can be looked
       // for in the log as well as on standard error.
       PermissionsTaken readOnly(settingsPath(folders), QFile::ReadOwner | QFile::ReadUser);
       PlayerProcess player(folders, {});
       ASSERT_TRUE(player.start());
       ASSERT_TRUE(player.waitUntilUp());
       ASSERT_TRUE(player.stop(kFaultExitMs));
       EXPECT_TRUE(player.exitedCleanly());
       const QString failure =
           QStringLiteral("Settings: Unable to write settings file <%1>").arg(settingsPath(folders));
       EXPECT_TRUE(logText(folders).contains(failure));
       EXPECT_TRUE(player.standardError().contains(
           QStringLiteral("The Qorvane: %1 was not saved: Permission denied").arg(settingsPath(folders))))
           << qPrintable(player.standardError());
       // Renaming a new file over this one would work in a writable folder despite the file's
       // mode. The unchanged bytes show that this did not happen.
       EXPECT_EQ(readText(settingsPath(folders)), settings);
     }},
    {"SIGTERM 10 ms after exec, 20 times: exits each time, nothing half-written",
     [](const PlayerFolders&) {
       // Twenty runs, ten for each of the two moments below.
       for (int run = 0; run < 20; ++run) {
         SCOPED_TRACE(run);
         // Folders of its own for each run, so each is a first start and leftovers cannot pass
         // from one to the next.
         PlayerFolders folders;
         PlayerProcess player(folders, {});
         ASSERT_TRUE(player.start());
         if (run % 2 == 0) {
           // A real process and a real delay: what is tested is the moment.
           std::this_thread::sleep_for(std::chrono::milliseconds(10));
           ASSERT_TRUE(player.waitUntilStopSignalsHeld());
         } else {
           // The player runs, its handlers are not in yet: the launcher's hold carries it.
           player.waitUntilPlayerLoads();
         }
         ASSERT_TRUE(player.stop(kFaultExitMs));
         EXPECT_TRUE(player.exitedCleanly());
         // A player stopped early enough has not made its data folder, and that is accepted. Once
         // the folder exists, the settings and the log must be complete.
         if (QFileInfo::exists(folders.dataDir())) {
           EXPECT_TRUE(readText(settingsPath(folders)).contains(configVersionLine()));
           EXPECT_TRUE(logText(folders).contains(QStringLiteral("CleanUp done")));
         }
         // Checked here because the test's own check after the case looks at other folders than
         // these.
         expectOnlyPlayerFiles(folders);
       }
     }},
    {"64 KB of random bytes as the settings file: refused, said, kept byte for byte, nothing reset",
     [](const PlayerFolders& folders) {
       QByteArray junk(64 * 1024, Qt::Uninitialized);
       // A fixed seed gives the same bytes in each run, so a failure can be repeated.
       QRandomGenerator random(18);
       // The buffer starts uninitialized and is filled as 65536 / 4 = 16384 numbers of 32 bits,
       // which covers it to the last byte.
       random.fillRange(reinterpret_cast<quint32*>(junk.data()), junk.size() / 4);
       writeText(settingsPath(folders), junk);
       const QByteArray library = "Alive}|{Zefra}|{Gold}|{/m/gold.mp3}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n";
       writeText(folders.data(QStringLiteral("Library.db")), library);
       PlayerProcess player(folders, {});
       ASSERT_TRUE(player.start());
       ASSERT_TRUE(player.waitForStandardError(
           QStringLiteral("Unable to read settings file <%1>: line").arg(settingsPath(folders))));
       ASSERT_TRUE(player.stop(kFaultExitMs));
       EXPECT_TRUE(player.exitedCleanly());
       EXPECT_EQ(readText(settingsPath(folders)), junk);
       // The refused file stays in its own place, so no copy of it is needed.
       EXPECT_FALSE(QFileInfo::exists(badCopyPath(folders)));
       // No first start followed: the library file stays where it was.
       EXPECT_EQ(readText(folders.data(QStringLiteral("Library.db"))), library);
       // Library.db is not among the names expectOnlyPlayerFiles allows, so it is removed once
       // checked.
       QFile::remove(folders.data(QStringLiteral("Library.db")));
     }},
    {"BOM and a Windows-1252 value: read as such, written back as UTF-8",
     [](const PlayerFolders& folders) {
       // In Windows-1252 the bytes E9, 96 and E7 are é, an en dash and ç, and they are not valid
       // UTF-8 despite the mark at the start. The literal is split after \xE7 because the a of
       // "ais" would otherwise be read as a further hex digit.
       writeText(settingsPath(folders), kUtf8Bom +
                                            "[Music]\r\nArtist=Beyonc\xE9 \x96 Fran\xE7"
                                            "ais\r\n");
       startRunStop(folders);
       EXPECT_TRUE(
           readText(settingsPath(folders))
               .contains(QStringLiteral("[Music]\r\nArtist=Beyonc\u00e9 \u2013 Fran\u00e7ais\r\n").toUtf8()));
       // A change of encoding alone does not make a copy of the old file.
       EXPECT_FALSE(QFileInfo::exists(badCopyPath(folders)));
     }},
    {"a key before any section: still there after the rewrite",
     [](const PlayerFolders& folders) {
       const QByteArray settings = kUtf8Bom + "Orphan=kept\r\n[TMainForm]\r\nShowSplash=0\r\n";
       writeText(settingsPath(folders), settings);
       startRunStop(folders);
       // The key moves into a section with an empty name, written first, so the next read finds it
       // under a heading.
       EXPECT_TRUE(
           readText(settingsPath(folders)).startsWith(kUtf8Bom + "[]\r\nOrphan=kept\r\n\r\n[TMainForm]\r\n"));
       // The rewrite changed the structure, so the original is kept beside it byte for byte.
       EXPECT_EQ(readText(badCopyPath(folders)), settings);
     }},
    {"read-only data folder, second start: refused, the first raised",
     [](const PlayerFolders& folders) {
       writeText(settingsPath(folders), kUtf8Bom + "[FirstTimeEver]\r\nFirstTime=false\r\n");
       PermissionsTaken readOnly(folders.dataDir(), kReadOnlyFolder);
       PlayerProcess first(folders, {});
       ASSERT_TRUE(first.start());
       // The first player must be listening before the second starts, as the second reaches it
       // that way and not through a lock in the read-only folder.
       ASSERT_TRUE(first.waitUntilListening());
       PlayerProcess second(folders, {});
       ASSERT_TRUE(second.start());
       // Nobody stops the second player: it has to end by itself, and cleanly, while the first
       // keeps running.
       ASSERT_TRUE(second.waitForExit(kFaultExitMs));
       EXPECT_TRUE(second.exitedCleanly());
       EXPECT_TRUE(first.running());
       // Writable again, so that the first player's log tells what it saw.
       readOnly.giveBack();
       ASSERT_TRUE(first.stop(kFaultExitMs));
       EXPECT_TRUE(first.exitedCleanly());
       const QString log = logText(folders);
       EXPECT_TRUE(log.contains(
           QStringLiteral("Application: Unable to lock the data folder <%1>").arg(folders.dataDir())));
       EXPECT_TRUE(log.contains(QStringLiteral("Application: Another instance asked to show the window")));
     }},
};

}  // namespace

TEST(TheQorvaneFaults, NoFaultHangsTheExitOrLosesTheSettings) {
  for (const FaultCase& c : kFaultCases) {
    SCOPED_TRACE(c.name);
    // New folders for each case. A fatal failure inside a case ends that case, and the loop goes
    // on with the next.
    PlayerFolders folders;
    c.run(folders);
    // The case has returned, so its permissions are given back and the whole data folder can be
    // read.
    expectOnlyPlayerFiles(folders);
  }
}
