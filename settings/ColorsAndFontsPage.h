#pragma once
// The settings dialog's "Colors and Fonts" page: the operator picks one of
// the lists' elements, changes its font or colour (and its shadow's) on the
// previews, then applies the previews' fonts to the main window and keeps them
// as the skin's font file for the window mode running; or goes back to the
// main window's fonts or to the skin's own.

#include <QObject>

#include "core/SkinFonts.h"

class ColorsAndFontsTargets;
class FontColorChooser;
class QComboBox;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;
class TMyQueue;
class TQuivLibraryControl;
class TQuivListControl;
class TQuivSongControl;
class TSettingsForm;

class ColorsAndFontsPage : public QObject {
  Q_OBJECT
 public:
  // The page's controls, all of the settings dialog.
  struct Widgets {
    QTabWidget* pages;  // the dialog's page control
    QWidget* sheet;     // this page in it
    QListWidget* elements;
    QPushButton* changeColor;
    QPushButton* changeFont;
    QPushButton* shadowColor;
    QPushButton* shadowFont;
    QPushButton* resetChanges;
    QPushButton* applyToSkin;
    QPushButton* resetSkin;
    TQuivLibraryControl* library;
    TQuivSongControl* songs;
    TMyQueue* queue;
    QTreeWidget* tree;
    QComboBox* skins;
  };

  // The dialog reloads the skin for "Reset skin"; targets may be null until
  // the main window hands itself over.
  ColorsAndFontsPage(TSettingsForm& dialog, const Widgets& widgets, FontColorChooser& chooser,
                     ColorsAndFontsTargets* targets);

  void SetTargets(ColorsAndFontsTargets* targets) { targets_ = targets; }

  // The previews show these fonts (a skin was loaded).
  void ShowFonts(const SkinFonts& fonts);
  // The fonts the previews show, as the main window and the font file take them.
  SkinFonts PreviewFonts() const;
  // The station tree preview's font, colour included.
  const TFontSpec& TreeFont() const { return treeFont_; }

  // Where a font of the page lives: a list font of a preview, a letter bar
  // font of the library preview, or the station tree's font.
  struct FontPlace;

 public slots:
  void colorAndFontsListBoxItemClick(int index);
  void changeColorButtonClick();
  void changeFontButtonClick();
  void shadowColorButtonClick();
  void shadowFontButtonClick();
  void resetChangesButtonClick();
  void applyToSkinButtonClick();
  void resetSkinButtonClick();
  // The previews take the main window's fonts.
  void CopyFontsFromMain();
  // Entering the page selects its first element.
  void PageControl1Change();

 private:
  // Either font of the selected element; shadow picks its shadow font.
  void ChangeColor(bool shadow);
  void ChangeFont(bool shadow);
  TFontSpec FontAt(const FontPlace& place) const;
  void SetFontAt(const FontPlace& place, const TFontSpec& font);
  TQuivListControl* ListOf(const FontPlace& place) const;
  void PositionLibraryPreview(int index);
  // The element's preview and whether its shadow buttons apply.
  void ShowElement(int index);
  bool RunsWindowed() const;

  TSettingsForm& dialog_;
  Widgets widgets_;
  FontColorChooser& chooser_;
  ColorsAndFontsTargets* targets_;
  // The tree shows its font but cannot give back the colour or pixel height.
  TFontSpec treeFont_{QStringLiteral("Tahoma"), -11, 0, 0};
};
