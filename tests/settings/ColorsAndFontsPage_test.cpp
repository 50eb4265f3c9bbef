// The settings dialog's "Colors and Fonts" page driven through its own
// buttons, with the pickers and the main window answered by doubles.
#include "settings/ColorsAndFontsPage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <map>
#include <set>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "platform/files/SavedFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "tests/settings/ColorsPageRig.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Builds the key under which the rig's previewFonts files a list's font: the list's name, a space
// and the font's enum number. Both must spell it alike, or the lookups in the button test find no
// such font.
std::string listFont(const char* list, TListFont which) {
  return std::string(list) + " " + std::to_string(int(which));
}

// What the page should do for one row of its element list. The preview is a name that the rig's
// shownPreview returns, and both sets hold keys of previewFonts. Rows without shadow buttons have
// an empty shadows set.
struct ElementCase {
  int index;
  const char* preview;
  bool shadowButtons;
  std::set<std::string> fonts;    // what "Change color" and "Change font" change
  std::set<std::string> shadows;  // what the shadow buttons change
};

const std::vector<ElementCase>& elementCases() {
  // Built once on first use, so callers can keep the returned reference. Element 3 names two lists
  // because the category rows appear in both the library and the songs. The A-Z bar and the tree
  // have plain keys, as their fonts are not list fonts.
  static const std::vector<ElementCase> cases = {
      {0,
       "library",
       true,
       {listFont("library", TListFont::Font)},
       {listFont("library", TListFont::ShadowFont)}},
      {1,
       "library",
       true,
       {listFont("library", TListFont::SubFont)},
       {listFont("library", TListFont::SubShadowFont)}},
      {2,
       "library",
       true,
       {listFont("library", TListFont::ExpandedFont)},
       {listFont("library", TListFont::ExpandedShadowFont)}},
      {3,
       "library",
       true,
       {listFont("library", TListFont::CategoryFont), listFont("songs", TListFont::CategoryFont)},
       {listFont("library", TListFont::CategoryShadowFont),
        listFont("songs", TListFont::CategoryShadowFont)}},
      {4, "library", false, {listFont("library", TListFont::CountFont)}, {}},
      {5, "library", false, {"library AZ"}, {}},
      {6, "library", false, {"library AZHot"}, {}},
      {7, "songs", true, {listFont("songs", TListFont::Font)}, {listFont("songs", TListFont::ShadowFont)}},
      {8, "queue", true, {listFont("queue", TListFont::Font)}, {listFont("queue", TListFont::ShadowFont)}},
      {9, "tree", false, {"tree"}, {}},
  };
  return cases;
}

TEST(ColorsAndFontsPage, EachElementShowsItsPreviewAndEnablesTheShadowButtonsOnlyWhereItHasAShadow) {
  ColorsPageRig rig;
  // A copy, because the extra row below must not reach the other tests that share the table.
  std::vector<ElementCase> cases = elementCases();
  // A row a translation might add past the ten shows the library with shadows.
  cases.push_back({10, "library", true, {}, {}});
  // Each element is reached from every other, so nothing of the one before stays.
  for (const ElementCase& before : cases) {
    for (const ElementCase& c : cases) {
      SCOPED_TRACE(std::to_string(before.index) + " then " + std::to_string(c.index));
      // The handler is called directly: selecting the row that is already current in a list widget
      // emits no signal, and this way index 10 needs no row of its own.
      rig.page().colorAndFontsListBoxItemClick(before.index);
      rig.page().colorAndFontsListBoxItemClick(c.index);
      EXPECT_EQ(rig.shownPreview(), QString::fromLatin1(c.preview));
      EXPECT_EQ(rig.control<QPushButton>("shadowColorButton")->isEnabled(), c.shadowButtons);
      EXPECT_EQ(rig.control<QPushButton>("shadowFontButton")->isEnabled(), c.shadowButtons);
      EXPECT_TRUE(rig.control<QPushButton>("changeColorButton")->isEnabled());
    }
  }
}

TEST(ColorsAndFontsPage, TheLibraryPreviewShowsTheRowsEachOfTheFirstElementsIsAbout) {
  ColorsPageRig rig;
  TBrowseTree& tree = rig.form->PreviewLibrary()->Tree();
  // A selectedRow of -2 means that the selection is not checked for that element; expandedRow is
  // compared for each element in the map.
  struct Position {
    int selectedRow;
    int expandedRow;
  };
  // The sample has one artist (row 0) with one album: selecting the album
  // expands the artist and puts the selection on the album's line.
  const std::map<int, Position> positions = {{0, {-2, -1}}, {1, {1, 0}}, {2, {0, 0}}};
  // Elements 3 to 9 should leave the library's position alone, so each is tried from three
  // different starting positions; a reset to one fixed position would then fail from at least one
  // of them.
  for (int from : {0, 1, 2}) {
    for (int index = 0; index <= 9; ++index) {
      SCOPED_TRACE(std::to_string(from) + " then " + std::to_string(index));
      rig.page().colorAndFontsListBoxItemClick(from);
      // Read after the first click and before the second, so it is the position the second click
      // starts from.
      const int selectedBefore = tree.GetCurrentLibrary()->SelectedRow;
      const int expandedBefore = tree.GetCurrentLibrary()->ExpandedRow;
      rig.page().colorAndFontsListBoxItemClick(index);
      const TLibrary* shown = tree.GetCurrentLibrary();
      ASSERT_EQ(tree.GetSelectedSubLibrary(), 1);
      const auto wanted = positions.find(index);
      if (wanted == positions.end()) {
        EXPECT_EQ(shown->SelectedRow, selectedBefore);
        EXPECT_EQ(shown->ExpandedRow, expandedBefore);
        continue;
      }
      if (wanted->second.selectedRow != -2) {
        EXPECT_EQ(shown->SelectedRow, wanted->second.selectedRow);
      }
      EXPECT_EQ(shown->ExpandedRow, wanted->second.expandedRow);
    }
  }
}

enum class PageButton { Color, Font, ShadowColor, ShadowFont };

// Gives the object name under which the rig looks the button up, which also serves as trace text.
// The empty string after the switch is reached only by a value outside the enum.
const char* buttonName(PageButton button) {
  switch (button) {
    case PageButton::Color:
      return "changeColorButton";
    case PageButton::Font:
      return "changeFontButton";
    case PageButton::ShadowColor:
      return "shadowColorButton";
    case PageButton::ShadowFont:
      return "shadowFontButton";
  }
  return "";
}

TEST(ColorsAndFontsPage, EachButtonChangesExactlyTheFontsOfTheSelectedElement) {
  for (const ElementCase& c : elementCases()) {
    for (PageButton button :
         {PageButton::Color, PageButton::Font, PageButton::ShadowColor, PageButton::ShadowFont}) {
      SCOPED_TRACE(std::to_string(c.index) + " " + buttonName(button));
      // A fresh rig for each pair of element and button, so that no change made by one button can
      // hide or imitate that of another.
      ColorsPageRig rig;
      rig.select(c.index);
      // The button splits into two questions: shadow picks which set of fonts must change, colour
      // picks which picker opens and how much of the font is replaced. ShadowColor on element 3,
      // for example, recolours the two category shadow fonts.
      const bool shadow = button == PageButton::ShadowColor || button == PageButton::ShadowFont;
      const bool colour = button == PageButton::Color || button == PageButton::ShadowColor;
      const std::set<std::string>& changed = shadow ? c.shadows : c.fonts;
      const auto before = rig.previewFonts();
      // The shadow buttons are disabled where there is no shadow; the page holds to that itself.
      if (shadow) {
        // Called directly, because click() on a disabled button does nothing and the page's own
        // check would never be reached.
        colour ? rig.page().shadowColorButtonClick() : rig.page().shadowFontButtonClick();
      } else {
        rig.click(buttonName(button));
      }
      const auto after = rig.previewFonts();
      // One dialog serves all fonts of an element, so element 3 opens one for its two lists; an
      // element with nothing to change opens none.
      EXPECT_EQ(rig.chooser.dialogs(), changed.empty() ? 0 : 1);
      // With several fonts the first key in sorted order is the one offered: for element 3 that is
      // the library's font, as "library" sorts before "songs".
      if (!changed.empty()) {
        // The picker starts from the element's font.
        const TFontSpec& offeredFrom = before.at(*changed.begin());
        if (colour) {
          ASSERT_EQ(rig.chooser.offeredColours.size(), 1);
          EXPECT_EQ(rig.chooser.offeredColours[0], offeredFrom.Color);
        } else {
          ASSERT_EQ(rig.chooser.offeredFonts.size(), 1);
          EXPECT_EQ(rig.chooser.offeredFonts[0], offeredFrom);
        }
      }
      // Walks all preview fonts, not just the expected ones, so a change that spills over into
      // another list is caught.
      for (const auto& [name, font] : after) {
        SCOPED_TRACE(name);
        if (!changed.count(name)) {
          EXPECT_EQ(font, before.at(name));
        } else if (colour) {
          // A new colour leaves the face, size and style as they were.
          TFontSpec recoloured = before.at(name);
          recoloured.Color = rig.chooser.answerColour;
          EXPECT_EQ(font, recoloured);
        } else {
          // The font picker's answer replaces the whole font, its colour included.
          EXPECT_EQ(font, rig.chooser.answerFont);
        }
      }
    }
  }
}

TEST(ColorsAndFontsPage, TheStationTreeShowsItsNewColourAndFace) {
  ColorsPageRig rig;
  rig.select(9);
  rig.click("changeColorButton");
  QTreeWidget* tree = rig.form->StationTree();
  EXPECT_EQ(tree->palette().color(QPalette::Text), QColor(255, 0, 0));
  rig.click("changeFontButton");
  EXPECT_EQ(tree->font().family(), QStringLiteral("Chosen"));
  EXPECT_EQ(tree->font().pixelSize(), 19);
  EXPECT_TRUE(tree->font().italic());
  // The chosen font brings its own colour, which replaces the red picked before.
  EXPECT_EQ(tree->palette().color(QPalette::Text), QColor(0, 255, 0));
}

TEST(ColorsAndFontsPage, ACancelledPickerOrNoElementChangesNothing) {
  ColorsPageRig rig;
  rig.chooser.cancel = true;
  const auto before = rig.previewFonts();
  // Index -1 clears the selection, which covers the case of no element.
  for (int index = -1; index <= 9; ++index) {
    rig.select(index);
    for (PageButton button : {PageButton::Color, PageButton::Font}) rig.click(buttonName(button));
    // Called directly so that elements whose shadow buttons are disabled are tried too.
    rig.page().shadowColorButtonClick();
    rig.page().shadowFontButtonClick();
  }
  EXPECT_EQ(rig.previewFonts(), before);
  // The pickers work on the previews alone; nothing may reach the main window before it is
  // applied.
  EXPECT_TRUE(rig.targets.applications.isEmpty());
  // Ten elements: two pickers each, and two more for each of the six with a shadow.
  EXPECT_EQ(rig.chooser.dialogs(), 10 * 2 + 6 * 2);
}

TEST(ColorsAndFontsPage, ThePreviewsTakeTheMainWindowsFontsOnShowingAndOnResetChanges) {
  ColorsPageRig rig;
  // The rig has already copied the main window's fonts, so this change leaves the preview outdated
  // until the dialog is shown.
  rig.targets.fonts[SkinFonts::QueueFont].Name = QStringLiteral("Changed meanwhile");
  rig.form->show();
  EXPECT_EQ(rig.form->PreviewQueue()->ListFont(TListFont::Font).Name, QStringLiteral("Changed meanwhile"));
  rig.form->close();
  // Elements 3 and 9 together change the library, the song list and the station tree, so the reset
  // has to restore all three.
  rig.select(3);
  rig.click("changeFontButton");
  rig.select(9);
  rig.click("changeColorButton");
  // Without a real difference here the equality after the reset would prove nothing.
  ASSERT_NE(rig.page().PreviewFonts().fonts, rig.targets.fonts.fonts);

  rig.click("resetChangesButton");

  EXPECT_EQ(rig.page().PreviewFonts().fonts, rig.targets.fonts.fonts);
  // The song list's category rows are the library's.
  EXPECT_EQ(rig.form->PreviewSongs()->ListFont(TListFont::CategoryFont),
            rig.targets.fonts[SkinFonts::CategoryFont]);
  EXPECT_EQ(rig.form->PreviewSongs()->ListFont(TListFont::CategoryShadowFont),
            rig.targets.fonts[SkinFonts::CategoryShadowFont]);
  EXPECT_EQ(rig.form->StationTree()->palette().color(QPalette::Text),
            rig.targets.fonts[SkinFonts::RadioFont].ToQColor());
  // A reset copies from the main window to the previews and never the other way.
  EXPECT_TRUE(rig.targets.applications.isEmpty());
}

// The sections and keys of a font file, in the order the file has them.
QStringList keysInOrder(const IniDocument& ini, const QString& section) { return ini.keys(section); }

// Order counts in the comparison: these are the keys as they must stand in the file. Font comes
// first and is already there before the save; the others are added behind it.
const QStringList kLibraryKeys = {QStringLiteral("Font"),
                                  QStringLiteral("Shadow Font"),
                                  QStringLiteral("SubItem Font"),
                                  QStringLiteral("SubItem Shadow Font"),
                                  QStringLiteral("Category Font"),
                                  QStringLiteral("Category Shadow Font"),
                                  QStringLiteral("Expanded Font"),
                                  QStringLiteral("Expanded Shadow Font"),
                                  QStringLiteral("Count Font"),
                                  QStringLiteral("A-Z Bar Font"),
                                  QStringLiteral("A-Z Bar - Hot Font")};

TEST(ColorsAndFontsPage, ApplyToSkinSetsTheMainWindowAndWritesTheFontFileOfTheWindowMode) {
  for (bool windowed : {true, false}) {
    SCOPED_TRACE(windowed ? "windowed" : "full screen");
    ColorsPageRig rig(windowed);
    // The font file is named after the selected skin, so the paths below are only right if this
    // holds.
    ASSERT_EQ(rig.control<QComboBox>("SkinsComboBox")->currentText(), QStringLiteral("Retro"));
    const QString written = rig.dataFile(windowed ? QStringLiteral("FontsWindowed_Retro.ini")
                                                  : QStringLiteral("Fonts_Retro.ini"));
    const QString other = rig.dataFile(windowed ? QStringLiteral("Fonts_Retro.ini")
                                                : QStringLiteral("FontsWindowed_Retro.ini"));
    // An old file to write into: its Font must be replaced, while the foreign section must survive
    // the save.
    writeFileBytes(written, "[Library list]\r\nFont=Old, -9, , clRed\r\n[Operator]\r\nNote=kept\r\n");
    writeFileBytes(other, "[Queue]\r\nQueue Font=Other mode, -9, , clRed\r\n");
    // Set on the controls themselves, so what is applied and written has to be read from the
    // previews at the time of the click.
    rig.form->PreviewLibrary()->SetFont(TFontSpec{QStringLiteral("Arial"), -12, 0, 0xFFFFFF});
    rig.form->PreviewSongs()->SetShadowFont(TFontSpec{QStringLiteral("Tahoma"), -21, fsBold | fsItalic, 0});

    rig.click("applyToSkinButton");

    ASSERT_EQ(rig.targets.applications.size(), 1);
    EXPECT_EQ(rig.targets.applications[0].fonts, rig.page().PreviewFonts().fonts);
    IniDocument ini;
    ASSERT_TRUE(ini.load(written, 1 << 20));
    // Sections already in the file keep their places, and missing ones are appended, so "Songs
    // list" comes after "Operator".
    EXPECT_EQ(ini.sections(),
              (QStringList{QStringLiteral("Library list"), QStringLiteral("Operator"),
                           QStringLiteral("Songs list"), QStringLiteral("Queue"), QStringLiteral("Radio")}));
    EXPECT_EQ(keysInOrder(ini, QStringLiteral("Library list")), kLibraryKeys);
    // Only two keys, since the category fonts the songs show are saved under the library's
    // section.
    EXPECT_EQ(keysInOrder(ini, QStringLiteral("Songs list")),
              (QStringList{QStringLiteral("Font"), QStringLiteral("Shadow Font")}));
    EXPECT_EQ(keysInOrder(ini, QStringLiteral("Queue")),
              (QStringList{QStringLiteral("Queue Font"), QStringLiteral("Queue Shadow Font")}));
    EXPECT_EQ(keysInOrder(ini, QStringLiteral("Radio")), QStringList{QStringLiteral("Radio Font")});
    // The fields are face, size, styles and colour. Style 0 leaves an empty field, and 0xFFFFFF is
    // written by its name, clWhite.
    EXPECT_EQ(ini.readString(QStringLiteral("Library list"), QStringLiteral("Font"), {}),
              QStringLiteral("Arial, -12, , clWhite"));
    // Several styles share one field, joined by a bar, and colour 0 becomes clBlack.
    EXPECT_EQ(ini.readString(QStringLiteral("Songs list"), QStringLiteral("Shadow Font"), {}),
              QStringLiteral("Tahoma, -21, fsBold|fsItalic, clBlack"));
    EXPECT_EQ(ini.readString(QStringLiteral("Operator"), QStringLiteral("Note"), {}), QStringLiteral("kept"));
    // Compared byte by byte, so even rewriting the other mode's file with equal content in another
    // layout would fail.
    EXPECT_EQ(readFileBytes(other), QByteArray("[Queue]\r\nQueue Font=Other mode, -9, , clRed\r\n"));
  }
}

TEST(ColorsAndFontsPage, WithoutASkinSelectedApplyOnlySetsTheMainWindow) {
  ColorsPageRig rig;
  // Index -1 leaves the box without a skin, so there is no name to form a file name from.
  rig.control<QComboBox>("SkinsComboBox")->setCurrentIndex(-1);
  rig.click("applyToSkinButton");
  EXPECT_EQ(rig.targets.applications.size(), 1);
  EXPECT_TRUE(QDir(DATADIR).entryList({QStringLiteral("Fonts*")}, QDir::Files).isEmpty());
}

TEST(ColorsAndFontsPage, AFontFileThatCannotBeWrittenIsLoggedAndTheFontsStillApply) {
  // Two ways to fail: the folder refuses new files, or the write starts and breaks off partway.
  for (const bool readOnlyFolder : {true, false}) {
    SCOPED_TRACE(readOnlyFolder ? "read-only data folder" : "full disk");
    ColorsPageRig rig;
    const QByteArray dataDir = QFile::encodeName(DATADIR);
    // Hidden entries are listed too, so a temporary file left behind by the failed save is
    // noticed.
    const QStringList entriesBefore =
        QDir(DATADIR).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (readOnlyFolder) {
      ::chmod(dataDir.constData(), 0555);
    } else {
      // The limit is set through a static call and outlives this rig, so it must be lifted again
      // with -1.
      SavedFile::FailAfterBytesForTest(16);
    }
    // Declared after the rig, so it runs first when the pass ends, by continue as well; the folder
    // is writable again before the rig is taken down.
    ScopedRestore writable([&] {
      ::chmod(dataDir.constData(), 0755);
      SavedFile::FailAfterBytesForTest(-1);
    });
    rig.click("applyToSkinButton");
    // The super-user writes into a read-only folder all the same.
    if (readOnlyFolder && ::geteuid() == 0) continue;
    // The main window gets its fonts although the file could not be saved.
    EXPECT_EQ(rig.targets.applications.size(), 1);
    // The rig empties the log when it is built, so this message can only come from this pass.
    EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Apply to skin: Unable to save")))
        << Log::memory().toText().toStdString();
    EXPECT_EQ(QDir(DATADIR).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entriesBefore);
  }
}

TEST(ColorsAndFontsPage, ResetSkinDropsTheFontFileOfTheWindowModeAndReloadsTheSkin) {
  ColorsPageRig rig;
  // Files for both modes exist, and the rig runs windowed by default, so exactly this one has to
  // go.
  writeFileBytes(rig.dataFile(QStringLiteral("FontsWindowed_Retro.ini")), "[Queue]\r\n");
  writeFileBytes(rig.dataFile(QStringLiteral("Fonts_Retro.ini")), "[Queue]\r\n");
  rig.select(8);
  rig.click("changeFontButton");
  // Gives the main window a font that differs from the one just chosen in the preview, so the
  // equality below holds only if the previews are copied afresh after the reset.
  rig.targets.fonts[SkinFonts::QueueFont].Name = QStringLiteral("Skin again");

  rig.click("resetSkinButton");

  EXPECT_FALSE(QFile::exists(rig.dataFile(QStringLiteral("FontsWindowed_Retro.ini"))));
  EXPECT_TRUE(QFile::exists(rig.dataFile(QStringLiteral("Fonts_Retro.ini"))));
  // The whole list of calls is compared: one load, with the skin's file name and its extension.
  EXPECT_EQ(rig.options.calls, QStringList{QStringLiteral("LoadSkin Retro.zip")});
  EXPECT_EQ(rig.page().PreviewFonts().fonts, rig.targets.fonts.fonts);
  EXPECT_TRUE(rig.control<QPushButton>("resetSkinButton")->isEnabled());
  // Element 8 has a shadow and is still selected, so its shadow buttons must come back on.
  EXPECT_TRUE(rig.control<QPushButton>("shadowFontButton")->isEnabled());
  // Reset from an element without a shadow leaves its shadow buttons off.
  rig.select(9);
  // The windowed font file is already gone by now, so this reset has none to delete.
  rig.click("resetSkinButton");
  EXPECT_FALSE(rig.control<QPushButton>("shadowFontButton")->isEnabled());
}

TEST(ColorsAndFontsPage, ResetSkinWithoutASkinSelectedDoesNothing) {
  ColorsPageRig rig;
  rig.control<QComboBox>("SkinsComboBox")->setCurrentIndex(-1);
  // The file has to exist beforehand, or finding it untouched would say nothing.
  writeFileBytes(rig.dataFile(QStringLiteral("FontsWindowed_Retro.ini")), "[Queue]\r\n");
  rig.select(8);
  rig.click("changeFontButton");
  // Taken after the font change, so the comparison shows that the user's choice in the preview is
  // kept too.
  const auto changed = rig.previewFonts();
  rig.click("resetSkinButton");
  EXPECT_TRUE(QFile::exists(rig.dataFile(QStringLiteral("FontsWindowed_Retro.ini"))));
  EXPECT_TRUE(rig.options.calls.isEmpty());
  EXPECT_EQ(rig.previewFonts(), changed);
}

TEST(ColorsAndFontsPage, EnteringThePageSelectsItsFirstElement) {
  ColorsPageRig rig;
  QTabWidget* pages = rig.form->pageControl();
  QListWidget* elements = rig.control<QListWidget>("colorAndFontsListBox");
  const int colorsPage = pages->indexOf(rig.control<QWidget>("ColorsSheet"));
  // indexOf gives -1 for a widget that is not a page, and the page switches below would then mean
  // nothing.
  ASSERT_GE(colorsPage, 0);
  pages->setCurrentIndex(0);
  rig.select(9);
  // Another page leaves the element as it was.
  pages->setCurrentIndex(colorsPage == 1 ? 2 : 1);
  EXPECT_EQ(elements->currentRow(), 9);
  pages->setCurrentIndex(colorsPage);
  EXPECT_EQ(elements->currentRow(), 0);
  EXPECT_EQ(rig.shownPreview(), QStringLiteral("library"));
  // Element 9 had switched the shadow buttons off, so finding them on shows that the page followed
  // the new selection and not just the list.
  EXPECT_TRUE(rig.control<QPushButton>("shadowFontButton")->isEnabled());
}

}  // namespace
