// The settings dialog's "Colors and Fonts" page with the real main window:
// "Apply to skin" dresses the window's lists and keeps the fonts for the skin
// and window mode, "Reset skin" goes back to the skin's own fonts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "controls/TQuivLibraryControl.h"
#include "mainwindow/skin/WindowSkin.h"
#include "controls/TQuivSongControl.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TScreenSaverForm.h"
#include "platform/ini/IniDocument.h"
#include "playback/TMyQueue.h"
#include "settings/ColorsAndFontsPage.h"
#include "settings/TSettingsForm.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/SkinFixtures.h"

namespace {

// The two fonts differ in every field, so a mixed-up role shows at once. In the saved ini this one
// becomes "Arial, -12, , clWhite": style 0 leaves the third field empty and 0xFFFFFF is written as
// clWhite.
const TFontSpec kPlainWhite{QStringLiteral("Arial"), -12, 0, 0xFFFFFF};
// The two style flags are joined with "|" when saved, giving "Tahoma, -21, fsBold|fsItalic,
// clBlack".
const TFontSpec kBoldItalicBlack{QStringLiteral("Tahoma"), -21, fsBold | fsItalic, 0};

// The windowed player on the skin "Retro", whose windowed font file names the
// queue's font "Skin".
class ColorsAndFontsWindow : public MainWindowFixture {
 protected:
  // The base SetUp comes first, then the skin archive, the stored skin name and the command line
  // are put in place, all before a test body builds its TMainForm.
  void SetUp() override {
    MainWindowFixture::SetUp();
    // The two font files of the archive name different queue fonts, "Full" and "Skin", so the name
    // a test reads back tells which window mode's file was used.
    ASSERT_TRUE(
        writeZip(APPDIR + QStringLiteral("/skins/Retro.zip"),
                 {{QStringLiteral("positions.ini"), positionsIni(5000)},
                  {QStringLiteral("Fonts.ini"), "[Queue]\r\nQueue Font=Full, -20, , 0\r\n"},
                  {QStringLiteral("FontsWindowed.ini"), "[Queue]\r\nQueue Font=Skin, -20, , 0\r\n"}}));
    TPropertyStorage::WriteString(QStringLiteral("TMainForm"), QStringLiteral("Windowed Skin"),
                                  QStringLiteral("Retro.zip"));
    CommandLineArgs = QStringLiteral("windowed");
  }

  TSettingsForm* dialog() const { return GetFactory()->GetSettingsForm(); }
  // The button is looked up by its object name and must exist: findChild gives null for an unknown
  // name, and the result is used unchecked.
  void click(const char* button) const {
    dialog()->findChild<QPushButton*>(QString::fromLatin1(button))->click();
  }
  static QString dataFile(const char* name) { return DATADIR + QLatin1Char('/') + QString::fromLatin1(name); }
};

TEST_F(ColorsAndFontsWindow, ApplyToSkinDressesTheWindowAndKeepsTheFontsForTheSkinAndWindowMode) {
  TMainForm form;
  form.resize(1280, 800);
  // The file names checked below depend on the mode: a windowed player keeps its fonts in
  // FontsWindowed_Retro.ini, not in Fonts_Retro.ini.
  ASSERT_TRUE(form.IsWindowed());
  form.LoadSkin(QStringLiteral("Retro.zip"));
  // The first showing: the settings dialog shows the skin in use.
  form.FormShow();
  // The saved file carries the name of the skin, so the test goes on only if the dialog has
  // "Retro" selected.
  ASSERT_EQ(dialog()->findChild<QComboBox*>(QStringLiteral("SkinsComboBox"))->currentText(),
            QStringLiteral("Retro"));
  // A file for the other window mode is planted here, so the end of the test can show that
  // applying in windowed mode leaves it byte for byte as it was.
  writeFileBytes(dataFile("Fonts_Retro.ini"), "[Queue]\r\nQueue Font=Full user, -9, , 0\r\n");
  // From here to the click only the dialog's previews are changed; the window's own lists are not
  // touched by the test.
  dialog()->PreviewLibrary()->SetFont(kPlainWhite);
  dialog()->PreviewSongs()->SetShadowFont(kBoldItalicBlack);
  // The category font is set on the library preview alone, yet it is checked on the song list
  // below: the click has to carry it across to the other list.
  dialog()->PreviewLibrary()->SetCategoryFont(kBoldItalicBlack);
  dialog()->PreviewQueue()->SetFont(TFontSpec{QStringLiteral("Picked"), -15, 0, 0x0000FF});

  click("applyToSkinButton");

  EXPECT_EQ(form.libraryControl()->ListFont(TListFont::Font), kPlainWhite);
  EXPECT_EQ(form.songControl()->ListFont(TListFont::ShadowFont), kBoldItalicBlack);
  EXPECT_EQ(form.songControl()->ListFont(TListFont::CategoryFont), kBoldItalicBlack);
  EXPECT_EQ(form.queue()->ListFont(TListFont::Font).Name, QStringLiteral("Picked"));
  // The screen saver has a queue list of its own, which must take the same font as the main
  // window's queue.
  EXPECT_EQ(GetFactory()->GetScreenSaverForm()->Queue()->ListFont(TListFont::Font).Name,
            QStringLiteral("Picked"));
  IniDocument ini;
  ASSERT_TRUE(ini.load(dataFile("FontsWindowed_Retro.ini"), 1 << 20));
  // Only two library fonts were picked, but the whole section of 11 keys is written, not just the
  // changed ones.
  EXPECT_EQ(ini.keys(QStringLiteral("Library list")).size(), 11);
  EXPECT_EQ(ini.readString(QStringLiteral("Library list"), QStringLiteral("Font"), {}),
            QStringLiteral("Arial, -12, , clWhite"));
  EXPECT_EQ(ini.readString(QStringLiteral("Songs list"), QStringLiteral("Shadow Font"), {}),
            QStringLiteral("Tahoma, -21, fsBold|fsItalic, clBlack"));
  EXPECT_EQ(readFileBytes(dataFile("Fonts_Retro.ini")),
            QByteArray("[Queue]\r\nQueue Font=Full user, -9, , 0\r\n"));

  // The next load of the skin reads the operator's fonts back.
  form.queue()->SetFont(TFontSpec{QStringLiteral("Meanwhile"), -9, 0, 0});
  // The queue's font was changed to "Meanwhile" first, so a load that left the fonts alone would
  // fail here. Getting "Picked" and not "Skin" also shows that the kept file wins over the font
  // file inside the archive.
  form.LoadSkin(QStringLiteral("Retro.zip"));
  EXPECT_EQ(form.queue()->ListFont(TListFont::Font).Name, QStringLiteral("Picked"));
  EXPECT_EQ(form.libraryControl()->ListFont(TListFont::Font), kPlainWhite);
}

TEST_F(ColorsAndFontsWindow, ResetSkinGoesBackToTheSkinsOwnFontsForThisWindowModeOnly) {
  // Both modes get a kept file before the window is built, so the reset has one file to remove and
  // one it must spare.
  writeFileBytes(dataFile("FontsWindowed_Retro.ini"), "[Queue]\r\nQueue Font=User, -9, , 0\r\n");
  writeFileBytes(dataFile("Fonts_Retro.ini"), "[Queue]\r\nQueue Font=Full user, -9, , 0\r\n");
  TMainForm form;
  form.resize(1280, 800);
  form.LoadSkin(QStringLiteral("Retro.zip"));
  form.FormShow();
  // The test must start from the kept font: only then does "Skin" after the click prove that
  // something was reset.
  ASSERT_EQ(form.queue()->ListFont(TListFont::Font).Name, QStringLiteral("User"));
  // A preview change that was never applied must go as well, which the check of the preview's
  // queue font after the click covers.
  dialog()->PreviewQueue()->SetFont(TFontSpec{QStringLiteral("Unapplied"), -9, 0, 0});

  click("resetSkinButton");

  EXPECT_FALSE(QFile::exists(dataFile("FontsWindowed_Retro.ini")));
  EXPECT_TRUE(QFile::exists(dataFile("Fonts_Retro.ini")));
  EXPECT_EQ(form.queue()->ListFont(TListFont::Font).Name, QStringLiteral("Skin"));
  EXPECT_EQ(dialog()->PreviewQueue()->ListFont(TListFont::Font).Name, QStringLiteral("Skin"));
  // Beyond the queue, the page's complete set of preview fonts must equal the one the window's
  // skin now holds.
  EXPECT_EQ(dialog()->ColorsAndFonts().PreviewFonts().fonts, form.Skin().CurrentFonts().fonts);
}


// A fresh data folder names no skin: the list shows the one the window chose, so "Apply to skin"
// keeps the fonts for the skin on screen.
class FreshSkinChoice : public MainWindowFixture {
 protected:
  // This fixture stores no skin name and no "windowed" argument, unlike the one above, so the
  // window has to choose for itself.
  TSettingsForm* dialog() const { return GetFactory()->GetSettingsForm(); }
};

TEST_F(FreshSkinChoice, TheListShowsTheSkinTheWindowChoseWhenNoneIsConfigured) {
  // With two skins in the folder there is a real choice, and the dialog could disagree with the
  // window.
  for (const char* skin : {"Retro.zip", "The Qorvane.zip"})
    ASSERT_TRUE(writeZip(APPDIR + QStringLiteral("/skins/") + QString::fromLatin1(skin),
                         {{QStringLiteral("positions.ini"), positionsIni(5000)}}));
  TMainForm form;
  form.FormShow();
  EXPECT_EQ(form.skinName, QStringLiteral("Retro.zip")) << "the window's own default, not the dialog's";
  // The entry's data is compared, not its text: the data holds the file name "Retro.zip", while
  // the text shows only "Retro".
  EXPECT_EQ(dialog()->findChild<QComboBox*>(QStringLiteral("SkinsComboBox"))->currentData().toString(),
            form.skinName);
}

}  // namespace

// The previews draw over a picture of their own: without one a list draws nothing at all.
TEST_F(FreshSkinChoice, ThePreviewsAreDrawnOnThePage) {
  ASSERT_TRUE(writeZip(APPDIR + QStringLiteral("/skins/Retro.zip"),
                       {{QStringLiteral("positions.ini"), positionsIni(5000)}}));
  TMainForm form;
  form.FormShow();
  dialog()->ShowPage(-1);
  // A widget on a tab page that is not the current one is not visible, so the page is brought to
  // the front before the previews are checked.
  dialog()->pageControl()->setCurrentWidget(dialog()->findChild<QWidget*>(QStringLiteral("ColorsSheet")));
  auto* elements = dialog()->findChild<QListWidget*>(QStringLiteral("colorAndFontsListBox"));
  // These are rows of the element list: row 0 goes with the library preview, row 7 with the songs
  // and row 8 with the queue.
  for (int element : {0, 7, 8}) {
    SCOPED_TRACE(element);
    elements->setCurrentRow(element);
    QWidget* preview = element == 0   ? static_cast<QWidget*>(dialog()->PreviewLibrary())
                       : element == 7 ? static_cast<QWidget*>(dialog()->PreviewSongs())
                                      : static_cast<QWidget*>(dialog()->PreviewQueue());
    // Visibility needs its own check, because grab() renders a hidden widget too.
    ASSERT_TRUE(preview->isVisible());
    const QImage shot = preview->grab().toImage();
    // The bottom left pixel stands for the background. Every second pixel in both directions is
    // compared with it, so a preview of 200 x 100 would give 100 x 50 = 5000 samples. A preview of
    // one flat colour counts 0 and fails the limit of 20.
    int drawn = 0;
    for (int y = 0; y < shot.height(); y += 2)
      for (int x = 0; x < shot.width(); x += 2) drawn += shot.pixelColor(x, y) != shot.pixelColor(0, shot.height() - 1);
    EXPECT_GT(drawn, 20) << "the list's texts are drawn";
  }
  dialog()->close();
}
