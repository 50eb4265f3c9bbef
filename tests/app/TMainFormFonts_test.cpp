// The skin's font file and the operator's per-skin copy applied to the lists of the
// main window, the settings dialog and the screensaver window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <functional>
#include <map>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TScreenSaverForm.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "tests/app/PlayerFolders.h"
#include "tests/support/SkinFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

// A font value is name, height, style and colour, separated by commas. The name "Skin" shows later
// that a font came from the archive's file.
const QByteArray kSkinFonts = "[Queue]\r\nQueue Font=Skin, -20, fsBold, 0x00000000\r\n";

// One arrangement of font files before LoadSkin and the fonts expected after it. The font names
// tell the sources apart: "Skin" comes from the archive, "User", "Sub" and "Fallen" from the data
// folder, and "Tahoma" means that no file set the queue's font.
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

// Gives each test its own folders and an empty log. The forms are locals of the test bodies, so
// they are gone before TearDown deletes the factory with its windows.
class MainFormFontsTest : public ::testing::TestWithParam<FontCase> {
 protected:
  void SetUp() override {
    ApplicationClosing = false;
    // The log is shared by the whole process; text left by an earlier test could satisfy a check
    // on it.
    Log::memory().clear();
    APPDIR = folders.appDir();
  }
  void TearDown() override { DeleteFactory(); }

  // Members are destroyed after TearDown and in reverse order, so the factory's windows go while
  // the folders and settings still stand.
  ScopedProcessValues processValues;
  ScopedSettings settings;
  PlayerFolders folders;
};

TEST_P(MainFormFontsTest, AppliesTheFileThatApplies) {
  const FontCase& c = GetParam();
  TMainForm form;
  form.resize(1920, 1080);
  // Full-screen and windowed modes read differently named files; the names in the cases are the
  // full-screen ones.
  ASSERT_FALSE(form.IsWindowed());
  std::vector<SkinMember> members = {{QStringLiteral("positions.ini"), positionsIni(5000)}};
  if (c.fontMember) members.push_back({QStringLiteral("Fonts.ini"), kSkinFonts});
  // Written under c.skin but loaded as c.loaded. The two differ only in the fall-back case, where
  // "Missing.zip" does not exist and "The Qorvane.zip" is used instead.
  ASSERT_TRUE(writeZip(APPDIR + QStringLiteral("/skins/") + QString::fromLatin1(c.skin), members));
  QDir().mkpath(DATADIR);
  if (c.userFile) writeText(DATADIR + QLatin1Char('/') + QString::fromLatin1(c.userFile), c.userText);
  // Taken before LoadSkin, as the yardstick for fonts that no file sets.
  const TFontSpec subBefore = form.libraryControl()->ListFont(TListFont::SubFont);
  const TFontSpec songBefore = form.songControl()->ListFont(TListFont::Font);

  form.LoadSkin(QString::fromLatin1(c.loaded));

  // The user's file replaces the skin's as a whole and is not merged with it. In
  // SubItemFontReachesAllThreeLists it has no [Queue] section, so the queue shows "Tahoma"
  // although the archive names "Skin".
  EXPECT_EQ(form.queue()->ListFont(TListFont::Font).Name, QString::fromLatin1(c.queueFont));
  const QString sub = c.subFont ? QString::fromLatin1(c.subFont) : subBefore.Name;
  // The sub-item font has a single key, under [Library list], but all three lists must take it.
  for (TQuivListControl* list :
       {static_cast<TQuivListControl*>(form.libraryControl()),
        static_cast<TQuivListControl*>(form.songControl()), static_cast<TQuivListControl*>(form.queue())}) {
    EXPECT_EQ(list->ListFont(TListFont::SubFont).Name, sub);
  }
  // No case sets a [Songs list] font, so this one must come through untouched.
  EXPECT_EQ(form.songControl()->ListFont(TListFont::Font), songBefore);
  // The skin's file must not be left in the data folder under its plain name; only a copy named
  // after the skin belongs there.
  EXPECT_FALSE(QFile::exists(DATADIR + QStringLiteral("/Fonts.ini")));
  if (c.logged) {
    EXPECT_TRUE(Log::memory().toText().contains(QString::fromLatin1(c.logged)));
  }
}

// Four files offer a queue font, each with its own name: "Skin", "Windowed", "Full" and "User".
// Only the windowed file of the data folder may win, so any wrong choice shows in the font's name.
TEST_F(MainFormFontsTest, WindowedModeReadsTheWindowedFiles) {
  // Set before the form is built, because the constructor settles the mode. The arguments can be
  // cleared right after: IsWindowed still holds below.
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
  // Loading reads the operator's copy and must leave it in place.
  EXPECT_TRUE(QFile::exists(DATADIR + QStringLiteral("/FontsWindowed_Retro.ini")));
}

// Every key of the font file names its font after itself, so a font tells
// which key it came from.
struct FontKey {
  const char* section;
  const char* key;
  const char* font;
};
// Keys of one section have to stay together: everyKeyFile writes a header whenever the section
// changes, so a scattered section would get a second header.
const FontKey kEveryKey[] = {{"Library list", "Category Font", "LibCategory"},
                             {"Library list", "Category Shadow Font", "LibCategoryShadow"},
                             {"Library list", "Font", "LibFont"},
                             {"Library list", "Shadow Font", "LibShadow"},
                             {"Library list", "Expanded Font", "LibExpanded"},
                             {"Library list", "Expanded Shadow Font", "LibExpandedShadow"},
                             {"Library list", "SubItem Font", "LibSub"},
                             {"Library list", "SubItem Shadow Font", "LibSubShadow"},
                             {"Library list", "Count Font", "LibCount"},
                             {"Library list", "A-Z Bar Font", "LibAZ"},
                             {"Library list", "A-Z Bar - Hot Font", "LibAZHot"},
                             {"Songs list", "Font", "SongsFont"},
                             {"Songs list", "Shadow Font", "SongsShadow"},
                             {"Radio", "Radio Font", "Radio"},
                             {"Queue", "Queue Font", "QueueFont"},
                             {"Queue", "Queue Shadow Font", "QueueShadow"}};

// Builds the font file from the table. It starts with "[Library list]" and "Category
// Font=LibCategory, -13, , 0x00000000", and each of the four sections gets its header once.
QByteArray everyKeyFile() {
  QByteArray text;
  QByteArray section;
  for (const FontKey& k : kEveryKey) {
    // The section starts empty, so the first row always writes a header.
    if (section != k.section) {
      section = k.section;
      text += "[" + section + "]\r\n";
    }
    text += QByteArray(k.key) + "=" + k.font + ", -13, , 0x00000000\r\n";
  }
  return text;
}

using FontsOfList = std::map<TListFont, const char*>;  // a font missing here keeps its current one
// The two A-Z bar fonts are missing here because they are not among the TListFont values; the test
// checks them through AZFont and AZHotFont.
const FontsOfList kLibraryFonts = {{TListFont::CategoryFont, "LibCategory"},
                                   {TListFont::CategoryShadowFont, "LibCategoryShadow"},
                                   {TListFont::Font, "LibFont"},
                                   {TListFont::ShadowFont, "LibShadow"},
                                   {TListFont::ExpandedFont, "LibExpanded"},
                                   {TListFont::ExpandedShadowFont, "LibExpandedShadow"},
                                   {TListFont::SubFont, "LibSub"},
                                   {TListFont::SubShadowFont, "LibSubShadow"},
                                   {TListFont::CountFont, "LibCount"}};
// Only the main font and its shadow come from [Songs list]. The sub-item and category fonts are
// shared with the library's section, and the count and expanded fonts are not touched.
const FontsOfList kSongFonts = {
    {TListFont::Font, "SongsFont"},           {TListFont::ShadowFont, "SongsShadow"},
    {TListFont::SubFont, "LibSub"},           {TListFont::SubShadowFont, "LibSubShadow"},
    {TListFont::CategoryFont, "LibCategory"}, {TListFont::CategoryShadowFont, "LibCategoryShadow"}};
// The same pattern as the song list, with the main font and its shadow from [Queue].
const FontsOfList kQueueFonts = {
    {TListFont::Font, "QueueFont"},           {TListFont::ShadowFont, "QueueShadow"},
    {TListFont::SubFont, "LibSub"},           {TListFont::SubShadowFont, "LibSubShadow"},
    {TListFont::CategoryFont, "LibCategory"}, {TListFont::CategoryShadowFont, "LibCategoryShadow"}};

// Records every font of seven lists, loads one skin that sets every key, and compares each font
// with its key's name or, where no key reaches it, with its recorded value. A key that lands on
// the wrong list or font is thus caught by name.
TEST_F(MainFormFontsTest, EveryListOfTheWindowTheSettingsDialogAndTheScreensaverTakesItsFonts) {
  struct ListTarget {
    const char* name;
    // A function and not a pointer, because the table is built before the form, and the other
    // windows are asked of the factory when needed.
    std::function<TQuivListControl*(TMainForm&)> list;
    const FontsOfList& fonts;
  };
  const ListTarget lists[] = {
      {"main library", [](TMainForm& f) { return f.libraryControl(); }, kLibraryFonts},
      {"main songs", [](TMainForm& f) { return f.songControl(); }, kSongFonts},
      {"main queue", [](TMainForm& f) { return f.queue(); }, kQueueFonts},
      {"settings library", [](TMainForm&) { return GetFactory()->GetSettingsForm()->PreviewLibrary(); },
       kLibraryFonts},
      {"settings songs", [](TMainForm&) { return GetFactory()->GetSettingsForm()->PreviewSongs(); },
       kSongFonts},
      {"settings queue", [](TMainForm&) { return GetFactory()->GetSettingsForm()->PreviewQueue(); },
       kQueueFonts},
      {"screensaver queue", [](TMainForm&) { return GetFactory()->GetScreenSaverForm()->Queue(); },
       kQueueFonts},
  };
  TMainForm form;
  form.resize(1920, 1080);
  ASSERT_TRUE(writeZip(APPDIR + QStringLiteral("/skins/Retro.zip"),
                       {{QStringLiteral("positions.ini"), positionsIni(5000)},
                        {QStringLiteral("Fonts.ini"), everyKeyFile()}}));
  // Indexed as before[list][font], in the order of the lists table. Filling it also asks the
  // factory for the settings and screensaver windows before the skin is loaded, so the load has to
  // reach windows already in use.
  std::vector<std::vector<TFontSpec>> before;
  for (const ListTarget& t : lists) {
    before.emplace_back();
    for (int i = 0; i < kListFontCount; ++i) before.back().push_back(t.list(form)->ListFont(TListFont(i)));
  }

  form.LoadSkin(QStringLiteral("Retro.zip"));

  for (int l = 0; l < int(std::size(lists)); ++l) {
    const ListTarget& t = lists[l];
    for (int i = 0; i < kListFontCount; ++i) {
      SCOPED_TRACE(std::string(t.name) + " font " + std::to_string(i));
      const auto set = t.fonts.find(TListFont(i));
      const TFontSpec font = t.list(form)->ListFont(TListFont(i));
      // A font that no key reaches must keep its whole value. For example the count font of "main
      // songs" is not in kSongFonts, so it is compared with before[1].
      if (set == t.fonts.end()) {
        EXPECT_EQ(font, before[l][i]);
      } else {
        EXPECT_EQ(font.Name, QString::fromLatin1(set->second));
        // The height stands in every line of the file, so this shows that the rest of the value
        // was read too, not just the name.
        EXPECT_EQ(font.Height, -13);
      }
    }
  }
  // Only library controls have an A-Z bar, in the main window and in the settings preview.
  for (TQuivLibraryControl* library :
       {form.libraryControl(), GetFactory()->GetSettingsForm()->PreviewLibrary()}) {
    EXPECT_EQ(library->AZFont().Name, QStringLiteral("LibAZ"));
    EXPECT_EQ(library->AZHotFont().Name, QStringLiteral("LibAZHot"));
  }
  // The station trees are plain Qt trees, not list controls, so the radio font arrives as the
  // widget's own font. QFont::family gives the requested name, so no font called "Radio" has to be
  // installed.
  for (QTreeWidget* tree : {form.findChild<QTreeWidget*>(QStringLiteral("radioTreeView")),
                            GetFactory()->GetSettingsForm()->StationTree()}) {
    EXPECT_EQ(tree->font().family(), QStringLiteral("Radio"));
  }
}

// The cases cover which file applies: the skin's when there is no user file, otherwise the user's,
// and neither when the archive has no Fonts.ini. After a fall back the user file is looked up by
// the skin really loaded. For "Count Font=junk" the log must name the section and key.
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
