/*
 * Runs the start-up configuration check and the copying of default files against temporary program
 * and data folders. The fixture points the process-wide folder paths at them, sets the program
 * version to 5204 and empties the log held in memory. Each test then calls CheckConfiguration or
 * CopyConfigurationFile and compares the FirstRun flag, the file contents and the log lines with
 * what it expects. Since these functions work through globals, paths and flags must be set before
 * each call.
 */
#include "app/CheckConfiguration.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <map>

#include "core/CopyConfigurationFile.h"
#include "core/ProcessValues.h"
#include "platform/log/Log.h"
#include "tests/app/PlayerFolders.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The folders are a member and so exist before SetUp copies their paths into the globals. Clearing
// the log keeps lines of an earlier test from satisfying a search in this one.
class ConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    APPDIR = folders.appDir();
    DATADIR = folders.dataDir();
    ProgramVersionNumber = 5204;
    FirstRun = false;
    Log::memory().clear();
  }
  ScopedProcessValues processValues;
  PlayerFolders folders;
};

}  // namespace

TEST_F(ConfigurationTest, OnlyAConfigurationOlderThan5000CountsAsAFirstRun) {
  struct Case {
    int configVersion;
    bool firstRun;
  };
  // The rows close in on the limit: 4999 is a first run and 5000 is not. 6000, newer than the
  // program's own 5204, is not one either.
  const Case cases[] = {{-1, true}, {0, true}, {4999, true}, {5000, false}, {5204, false}, {6000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configVersion);
    // Reset for every row, so that the true left by 4999 cannot be taken for the result of 5000.
    FirstRun = false;
    CheckConfiguration(c.configVersion);
    EXPECT_EQ(FirstRun, c.firstRun);
  }
}

TEST_F(ConfigurationTest, AFolderCopyMergesIntoTheDataFolderReplacingFiles) {
  // Three situations in one folder: deutsch.ini exists only in the program folder and is added,
  // english.ini exists in both and is replaced, own.ini exists only in the data folder and must
  // survive.
  writeText(folders.app(QStringLiteral("configuration/languages/deutsch.ini")), "deutsch-shipped");
  writeText(folders.data(QStringLiteral("languages/english.ini")), "[Test]\r\nfile=english-user\r\n");
  writeText(folders.data(QStringLiteral("languages/own.ini")), "own");
  CopyConfigurationFile(QStringLiteral("languages"), true, true);
  EXPECT_EQ(readText(folders.data(QStringLiteral("languages/english.ini"))),
            "[Test]\r\nfile=english-shipped\r\n");
  EXPECT_EQ(readText(folders.data(QStringLiteral("languages/deutsch.ini"))), "deutsch-shipped");
  EXPECT_EQ(readText(folders.data(QStringLiteral("languages/own.ini"))), "own");
  EXPECT_TRUE(Log::memory().toText().contains(
      QStringLiteral("Copying configuration dir <languages> from installation folder")));
}

TEST_F(ConfigurationTest, AMissingDefaultIsLoggedAndNothingIsCopied) {
  struct Case {
    const char* name;
    bool isDirectory;
    const char* line;
  };
  const Case cases[] = {
      {"RadioStations.ini", false,
       "ERROR: Configuration file <RadioStations.ini> not found in installation folder"},
      {"skins", true, "ERROR: Configuration dir <skins> not found in installation folder"},
      // A file where a folder is expected is not the default either.
      {"vis.ini", true, "ERROR: Configuration dir <vis.ini> not found in installation folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CopyConfigurationFile(QString::fromLatin1(c.name), c.isDirectory, true);
    EXPECT_TRUE(Log::memory().toText().contains(QString::fromLatin1(c.line)));
    // No user files were put into these data folders, so a file found here could only have come
    // from the copy.
    EXPECT_FALSE(QFileInfo::exists(folders.data(QString::fromLatin1(c.name))));
  }
}

TEST_F(ConfigurationTest, TheRecordedVersionAndTheInstallerFlagDecideWhatIsReplaced) {
  // The two maps go from a relative path to the expected content. Only the files named in a row
  // are checked; other files may change unnoticed.
  struct Case {
    const char* name;
    int configVersion;
    const char* appFile;  // written below the program folder, or nullptr
    std::map<QString, QByteArray> expectedData;
    std::map<QString, QByteArray> expectedApp;
    const char* logLine = nullptr;
  };
  const QByteArray absent = "<absent>";
  const std::map<QString, QByteArray>& kUserFiles = userConfigurationFiles();
  const Case cases[] = {
      {"another version from 5000 on: languages copied again, fonts kept",
       5100,
       nullptr,
       {{"vis.ini", "vis-user"},
        {"languages/english.ini", "[Test]\r\nfile=english-shipped\r\n"},
        {"Fonts_The Qorvane.ini", "fonts"}},
       {}},
      {"version below 5000: fonts reset",
       4999,
       nullptr,
       {{"languages/english.ini", "[Test]\r\nfile=english-shipped\r\n"},
        {"Fonts_The Qorvane.ini", absent},
        {"FontsWindowed_The Qorvane.ini", absent}},
       {}},
      // A flag that cannot be deleted (here a folder of that name) must not
      // make this and every later start a new installation.
      {"undeletable installer flag: not a new installation",
       5204,
       "newInstallation.ini/inside",
       {{"vis.ini", "vis-user"}, {"Visuals.ini", "visuals-user"}, {"keyboard.ini", "keys"}},
       {{"newInstallation.ini/inside", "x"}},
       // The system's code: EISDIR.
       "Unable to delete file(1): Error=<21>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row gets fresh folders because the check rewrites files in them. The program version
    // stays 5204, so 5100 and 4999 count as other versions while 5204 is the same one.
    PlayerFolders caseFolders;
    APPDIR = caseFolders.appDir();
    DATADIR = caseFolders.dataDir();
    for (const auto& [name, text] : kUserFiles) writeText(caseFolders.data(name), text);
    // For the last row this makes newInstallation.ini a folder with a file inside, which a plain
    // file delete cannot remove.
    if (c.appFile) writeText(caseFolders.app(QString::fromLatin1(c.appFile)), "x");
    Log::memory().clear();

    CheckConfiguration(c.configVersion);
    if (c.logLine) {
      EXPECT_TRUE(Log::memory().toText().contains(QString::fromLatin1(c.logLine)));
    }

    for (const auto& [name, text] : c.expectedData)
      EXPECT_EQ(readText(caseFolders.data(name)), text) << qPrintable(name);
    for (const auto& [name, text] : c.expectedApp)
      EXPECT_EQ(readText(caseFolders.app(name)), text) << qPrintable(name);
  }
}
