// The skin's font file and the operator's per-skin copy applied to the main window's lists.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "tests/app/PlayerFolders.h"
#include "tests/support/SkinFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

const QByteArray kSkinFonts = "[Queue]\r\nQueue Font=Skin, -20, fsBold, 0x00000000\r\n";

struct FontCase {
  const char* name;
  const char* skin;      // archive written into the skins folder
  const char* loaded;    // name handed to LoadSkin
  bool fontMember;       // whether the archive carries Fonts.ini
  const char* userFile;  // in the data folder; nullptr: none
  QByteArray userText;
  const char* queueFont;  // expected name of the queue's font
  const char* subFont;    // expected name of the three lists' sub-item font; nullptr: unchanged
  const char* logged;     // nullptr: nothing asked
};

class MainFormFontsTest : public ::testing::TestWithParam<FontCase> {
 protected:
  void SetUp() override {
    ApplicationClosing = false;
    CleanUpStarted = false;
    Log::memory().clear();
    APPDIR = folders.appDir();
  }
  void TearDown() override { DeleteFactory(); }

  ScopedSettings settings;
  PlayerFolders folders;
};

TEST_P(MainFormFontsTest, AppliesTheFileThatApplies) {
  const FontCase& c = GetParam();
  TMainForm form;
  form.resize(1920, 1080);
  ASSERT_FALSE(form.IsWindowed());
  std::vector<SkinMember> members = {{QStringLiteral("positions.ini"), positionsIni(5000)}};
  if (c.fontMember) members.push_back({QStringLiteral("Fonts.ini"), kSkinFonts});
  ASSERT_TRUE(writeZip(APPDIR + QStringLiteral("/skins/") + QString::fromLatin1(c.skin), members));
  QDir().mkpath(DATADIR);
  if (c.userFile) writeText(DATADIR + QLatin1Char('/') + QString::fromLatin1(c.userFile), c.userText);
  const TFontSpec subBefore = form.libraryControl()->ListFont(TListFont::SubFont);
  const TFontSpec songBefore = form.songControl()->ListFont(TListFont::Font);

  form.LoadSkin(QString::fromLatin1(c.loaded));

  EXPECT_EQ(form.queue()->ListFont(TListFont::Font).Name, QString::fromLatin1(c.queueFont));
  const QString sub = c.subFont ? QString::fromLatin1(c.subFont) : subBefore.Name;
  for (TQuivListControl* list :
       {static_cast<TQuivListControl*>(form.libraryControl()),
        static_cast<TQuivListControl*>(form.songControl()), static_cast<TQuivListControl*>(form.queue())}) {
    EXPECT_EQ(list->ListFont(TListFont::SubFont).Name, sub);
  }
  EXPECT_EQ(form.songControl()->ListFont(TListFont::Font), songBefore);
  EXPECT_FALSE(QFile::exists(DATADIR + QStringLiteral("/Fonts.ini")));
  if (c.logged) EXPECT_TRUE(Log::memory().toText().contains(QString::fromLatin1(c.logged)));
}

TEST_F(MainFormFontsTest, WindowedModeReadsTheWindowedFiles) {
  CommandLineArgs = QStringLiteral("windowed");
  TMainForm form;
  CommandLineArgs.clear();
  ASSERT_TRUE(form.IsWindowed());
  ASSERT_TRUE(
      writeZip(APPDIR + QStringLiteral("/skins/Retro.zip"),
               {{QStringLiteral("positions.ini"), positionsIni(5000)},
                {QStringLiteral("Fonts.ini"), kSkinFonts},
                {QStringLiteral("FontsWindowed.ini"), "[Queue]\r\nQueue Font=Windowed, -20, , 0\r\n"}}));
  QDir().mkpath(DATADIR);
  writeText(DATADIR + QStringLiteral("/Fonts_Retro.ini"), "[Queue]\r\nQueue Font=Full, -12, , 0\r\n");
  writeText(DATADIR + QStringLiteral("/FontsWindowed_Retro.ini"), "[Queue]\r\nQueue Font=User, -12, , 0\r\n");
  form.LoadSkin(QStringLiteral("Retro.zip"));
  EXPECT_EQ(form.queue()->ListFont(TListFont::Font).Name, QStringLiteral("User"));
  EXPECT_FALSE(QFile::exists(DATADIR + QStringLiteral("/FontsWindowed.ini")));
  EXPECT_TRUE(QFile::exists(DATADIR + QStringLiteral("/FontsWindowed_Retro.ini")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, MainFormFontsTest,
    ::testing::Values(
        FontCase{
            "SkinFileWhenNoUserFile", "Retro.zip", "Retro.zip", true, nullptr, {}, "Skin", nullptr, nullptr},
        FontCase{"UserFileOfTheSkinWins", "Retro.zip", "Retro.zip", true, "Fonts_Retro.ini",
                 "[Queue]\r\nQueue Font=User, -12, , 0x00000000\r\n", "User", nullptr, nullptr},
        FontCase{"SubItemFontReachesAllThreeLists", "Retro.zip", "Retro.zip", true, "Fonts_Retro.ini",
                 "[Library list]\r\nSubItem Font=Sub, -9, , 0x00000000\r\n", "Tahoma", "Sub", nullptr},
        FontCase{"NoMemberIgnoresTheUserFile", "Retro.zip", "Retro.zip", false, "Fonts_Retro.ini",
                 "[Queue]\r\nQueue Font=User, -12, , 0x00000000\r\n", "Tahoma", nullptr, nullptr},
        FontCase{"FallBackSkinNamesTheUserFile", "The Qorvane.zip", "Missing.zip", true,
                 "Fonts_The Qorvane.ini", "[Queue]\r\nQueue Font=Fallen, -12, , 0x00000000\r\n", "Fallen",
                 nullptr, nullptr},
        FontCase{"UnreadableFontIsLoggedAndKept", "Retro.zip", "Retro.zip", true, "Fonts_Retro.ini",
                 "[Library list]\r\nCount Font=junk\r\n", "Tahoma", nullptr, "[Library list] Count Font"}),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

}  // namespace
