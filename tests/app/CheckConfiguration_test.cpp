#include "app/CheckConfiguration.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "core/CopyConfigurationFile.h"
#include "core/ProcessValues.h"
#include "platform/log/Log.h"
#include "tests/app/PlayerFolders.h"

namespace {

class ConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    APPDIR = folders.appDir();
    DATADIR = folders.dataDir();
    ProgramVersionNumber = 5204;
    FirstRun = false;
    Log::memory().clear();
  }
  PlayerFolders folders;
};

}  // namespace

TEST_F(ConfigurationTest, OnlyAConfigurationOlderThan5000CountsAsAFirstRun) {
  struct Case {
    int configVersion;
    bool firstRun;
  };
  const Case cases[] = {{-1, true}, {0, true}, {4999, true}, {5000, false}, {5204, false}, {6000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configVersion);
    FirstRun = false;
    CheckConfiguration(c.configVersion);
    EXPECT_EQ(FirstRun, c.firstRun);
  }
}

TEST_F(ConfigurationTest, AFolderCopyMergesIntoTheDataFolderReplacingFiles) {
  writeText(folders.app(QStringLiteral("configuration/languages/deutsch.ini")), "deutsch-shipped");
  writeText(folders.data(QStringLiteral("languages/english.ini")), "english-user");
  writeText(folders.data(QStringLiteral("languages/own.ini")), "own");
  CopyConfigurationFile(QStringLiteral("languages"), true, true);
  EXPECT_EQ(readText(folders.data(QStringLiteral("languages/english.ini"))), "english-shipped");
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
    EXPECT_FALSE(QFileInfo::exists(folders.data(QString::fromLatin1(c.name))));
  }
}
