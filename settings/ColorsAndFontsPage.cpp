/*
 * Lets the user change a skin's fonts and colours on preview controls before they take effect. The
 * row of the element list selects an entry of a fixed table, which says which preview to show and
 * which fonts the four change buttons act on. Edits stay in the previews and treeFont_ until
 * "Apply to skin" hands them to the main window and writes them to the skin's user file. Resetting
 * the changes copies the main window's fonts back; resetting the skin deletes that file and has
 * the skin loaded again first. Without targets_ only the exchange with the main window is left
 * out.
 */
#include "settings/ColorsAndFontsPage.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <vector>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/ProcessValues.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "settings/ColorsAndFontsTargets.h"
#include "settings/FontColorChooser.h"
#include "settings/SkinFontLists.h"
#include "settings/TSettingsForm.h"

// Addresses one font: the preview it belongs to and how it is reached there. listFont counts only
// when face is ListFont; the A-Z and tree entries leave it at its default.
struct ColorsAndFontsPage::FontPlace {
  enum class Preview { Library, Songs, Queue, Tree };
  enum class Face { ListFont, AZ, AZHot, TreeFont };
  Preview preview;
  Face face;
  TListFont listFont = TListFont::Font;
};

namespace {

using PagePlace = ColorsAndFontsPage::FontPlace;
using PagePreview = PagePlace::Preview;
using PageFace = PagePlace::Face;

PagePlace libraryPreviewFont(TListFont which) { return {PagePreview::Library, PageFace::ListFont, which}; }
PagePlace songsPreviewFont(TListFont which) { return {PagePreview::Songs, PageFace::ListFont, which}; }
PagePlace queuePreviewFont(TListFont which) { return {PagePreview::Queue, PageFace::ListFont, which}; }

// One entry of the page's element list: the preview that shows it, the fonts
// "Change color"/"Change font" act on and those the shadow buttons act on.
struct ColorsPageElement {
  PagePreview shown;
  // Kept apart from whether shadows is empty, because the entry for rows past the list enables the
  // shadow buttons without having any fonts for them.
  bool hasShadow;
  // The first place supplies the value the chooser opens with; all places receive the result.
  std::vector<PagePlace> fonts;
  std::vector<PagePlace> shadows;
};

// In the order of the element list. The songs' category rows are drawn with
// the library's category fonts, so "Category" changes both previews.
const std::vector<ColorsPageElement>& pageElements() {
  // The position in this table is the row number in the element list, and PositionLibraryPreview
  // refers to rows 0 to 2 by number, so a reordering has to be made in all three places. Built on
  // the first call and kept, so references to its entries stay valid.
  static const std::vector<ColorsPageElement> elements = {
      {PagePreview::Library,
       true,
       {libraryPreviewFont(TListFont::Font)},
       {libraryPreviewFont(TListFont::ShadowFont)}},
      {PagePreview::Library,
       true,
       {libraryPreviewFont(TListFont::SubFont)},
       {libraryPreviewFont(TListFont::SubShadowFont)}},
      {PagePreview::Library,
       true,
       {libraryPreviewFont(TListFont::ExpandedFont)},
       {libraryPreviewFont(TListFont::ExpandedShadowFont)}},
      {PagePreview::Library,
       true,
       {libraryPreviewFont(TListFont::CategoryFont), songsPreviewFont(TListFont::CategoryFont)},
       {libraryPreviewFont(TListFont::CategoryShadowFont), songsPreviewFont(TListFont::CategoryShadowFont)}},
      {PagePreview::Library, false, {libraryPreviewFont(TListFont::CountFont)}, {}},
      {PagePreview::Library, false, {{PagePreview::Library, PageFace::AZ}}, {}},
      {PagePreview::Library, false, {{PagePreview::Library, PageFace::AZHot}}, {}},
      {PagePreview::Songs,
       true,
       {songsPreviewFont(TListFont::Font)},
       {songsPreviewFont(TListFont::ShadowFont)}},
      {PagePreview::Queue,
       true,
       {queuePreviewFont(TListFont::Font)},
       {queuePreviewFont(TListFont::ShadowFont)}},
      {PagePreview::Tree, false, {{PagePreview::Tree, PageFace::TreeFont}}, {}},
  };
  return elements;
}

// An index past the list (a translation may add rows) shows the library with
// its shadow buttons on, and changes nothing.
const ColorsPageElement& pageElementAt(int index) {
  static const ColorsPageElement beyond{PagePreview::Library, true, {}, {}};
  const std::vector<ColorsPageElement>& elements = pageElements();
  // With ten entries, row 9 is the radio tree and row 10 already gets the substitute. A negative
  // index is not caught here; callers have to turn it away first.
  return index < int(elements.size()) ? elements[size_t(index)] : beyond;
}

// The sample sub-library of the library preview, the one it shows.
constexpr int kSampleSubLibrary = 1;

}  // namespace

// Only connects the widgets. The previews keep whatever fonts they have until ShowFonts or
// CopyFontsFromMain runs, and targets may be null.
ColorsAndFontsPage::ColorsAndFontsPage(TSettingsForm& dialog, const Widgets& widgets,
                                       FontColorChooser& chooser, ColorsAndFontsTargets* targets)
    : dialog_(dialog), widgets_(widgets), chooser_(chooser), targets_(targets) {
  connect(widgets_.elements, &QListWidget::currentRowChanged, this,
          &ColorsAndFontsPage::colorAndFontsListBoxItemClick);
  connect(widgets_.changeColor, &QPushButton::clicked, this, &ColorsAndFontsPage::changeColorButtonClick);
  connect(widgets_.changeFont, &QPushButton::clicked, this, &ColorsAndFontsPage::changeFontButtonClick);
  connect(widgets_.shadowColor, &QPushButton::clicked, this, &ColorsAndFontsPage::shadowColorButtonClick);
  connect(widgets_.shadowFont, &QPushButton::clicked, this, &ColorsAndFontsPage::shadowFontButtonClick);
  connect(widgets_.resetChanges, &QPushButton::clicked, this, &ColorsAndFontsPage::resetChangesButtonClick);
  connect(widgets_.applyToSkin, &QPushButton::clicked, this, &ColorsAndFontsPage::applyToSkinButtonClick);
  connect(widgets_.resetSkin, &QPushButton::clicked, this, &ColorsAndFontsPage::resetSkinButtonClick);
  connect(widgets_.pages, &QTabWidget::currentChanged, this, &ColorsAndFontsPage::PageControl1Change);
}

void ColorsAndFontsPage::colorAndFontsListBoxItemClick(int index) {
  // The list reports -1 when it has no current row; the preview then stays as it is.
  if (index < 0) return;
  PositionLibraryPreview(index);
  ShowElement(index);
}

// Exactly one of the four previews is visible afterwards. Kept apart from positioning the library
// so that resetSkinButtonClick can restore the shadow buttons without moving the sample's
// selection.
void ColorsAndFontsPage::ShowElement(int index) {
  const ColorsPageElement& element = pageElementAt(index);
  widgets_.shadowColor->setEnabled(element.hasShadow);
  widgets_.shadowFont->setEnabled(element.hasShadow);
  widgets_.library->setVisible(element.shown == PagePreview::Library);
  widgets_.songs->setVisible(element.shown == PagePreview::Songs);
  widgets_.queue->setVisible(element.shown == PagePreview::Queue);
  widgets_.tree->setVisible(element.shown == PagePreview::Tree);
}

// Brings the sample library into a state in which the chosen font can be seen. Only the first
// three rows need this; for the others the tree stays as the last of them left it.
void ColorsAndFontsPage::PositionLibraryPreview(int index) {
  TBrowseTree& tree = widgets_.library->Tree();
  switch (index) {
    case 0:
      // Artists show on collapsed rows.
      tree.GetLibrary(kSampleSubLibrary);
      widgets_.library->update();
      break;
    case 1:
      tree.SetSelection(0, 0);
      break;
    case 2: {
      // Moving up from the first album leaves its row expanded, unselected.
      tree.SetSelection(0, 0);
      int key = Qt::Key_Up;
      widgets_.library->KeyDown(key, Qt::NoModifier);
      break;
    }
    default:
      break;
  }
}

void ColorsAndFontsPage::changeColorButtonClick() { ChangeColor(false); }
void ColorsAndFontsPage::changeFontButtonClick() { ChangeFont(false); }
void ColorsAndFontsPage::shadowColorButtonClick() { ChangeColor(true); }
void ColorsAndFontsPage::shadowFontButtonClick() { ChangeFont(true); }

// Replaces the colour alone. For "Category" the dialog opens with the library's colour, and the
// library and song fonts both take the new one while each keeps the rest of its own settings.
void ColorsAndFontsPage::ChangeColor(bool shadow) {
  const int index = widgets_.elements->currentRow();
  if (index < 0) return;
  const ColorsPageElement& element = pageElementAt(index);
  const std::vector<PagePlace>& places = shadow ? element.shadows : element.fonts;
  // Rows past the table have no fonts, so no dialog opens for them.
  if (places.empty()) return;
  TColor colour = FontAt(places.front()).Color;
  // The chooser changes colour in place; when it is cancelled, no font is touched.
  if (!chooser_.ChooseColor(colour)) return;
  for (const PagePlace& place : places) {
    TFontSpec font = FontAt(place);
    font.Color = colour;
    SetFontAt(place, font);
  }
}

void ColorsAndFontsPage::ChangeFont(bool shadow) {
  const int index = widgets_.elements->currentRow();
  if (index < 0) return;
  const ColorsPageElement& element = pageElementAt(index);
  const std::vector<PagePlace>& places = shadow ? element.shadows : element.fonts;
  if (places.empty()) return;
  TFontSpec font = FontAt(places.front());
  if (!chooser_.ChooseFont(font)) return;
  // The whole specification is copied, colour included, so unlike after ChangeColor the places end
  // up with identical fonts, even if they differed before.
  for (const PagePlace& place : places) SetFontAt(place, font);
}

// Called only for ListFont places. The tree's place has its own face and does not get here, so the
// default stands for the library.
TQuivListControl* ColorsAndFontsPage::ListOf(const FontPlace& place) const {
  switch (place.preview) {
    case PagePreview::Songs:
      return widgets_.songs;
    case PagePreview::Queue:
      return widgets_.queue;
    default:
      return widgets_.library;
  }
}

// Returns a copy; changing it has no effect on the preview until it goes through SetFontAt.
TFontSpec ColorsAndFontsPage::FontAt(const FontPlace& place) const {
  switch (place.face) {
    case PageFace::AZ:
      return widgets_.library->AZFont();
    case PageFace::AZHot:
      return widgets_.library->AZHotFont();
    case PageFace::TreeFont:
      return treeFont_;
    case PageFace::ListFont:
      break;
  }
  return ListOf(place)->ListFont(place.listFont);
}

void ColorsAndFontsPage::SetFontAt(const FontPlace& place, const TFontSpec& font) {
  switch (place.face) {
    case PageFace::AZ:
      widgets_.library->SetAZFont(font);
      break;
    case PageFace::AZHot:
      widgets_.library->SetAZHotFont(font);
      break;
    case PageFace::TreeFont:
      // The tree's specification is kept in treeFont_ because FontAt and PreviewFonts take it from
      // there, not from the widget. Setting one without the other would make "Apply to skin" save
      // a font that is not the one shown.
      treeFont_ = font;
      SkinFontLists::ApplyTreeFont(*widgets_.tree, font);
      break;
    case PageFace::ListFont:
      ListOf(place)->SetListFont(place.listFont, font);
      break;
  }
}

SkinFonts ColorsAndFontsPage::PreviewFonts() const {
  return SkinFontLists(widgets_.library, widgets_.songs, widgets_.queue, widgets_.tree).Current(treeFont_);
}

void ColorsAndFontsPage::ShowFonts(const SkinFonts& fonts) {
  // The radio font is stored separately since the lists below set the widgets but do not fill
  // treeFont_.
  treeFont_ = fonts[SkinFonts::RadioFont];
  SkinFontLists(widgets_.library, widgets_.songs, widgets_.queue, widgets_.tree).Apply(fonts);
}

void ColorsAndFontsPage::CopyFontsFromMain() {
  if (targets_ != nullptr) ShowFonts(targets_->CurrentFonts());
}

void ColorsAndFontsPage::resetChangesButtonClick() { CopyFontsFromMain(); }

// The answer goes into the path of the skin's user file. Applying and resetting both ask here, so
// that a reset looks for the file where applying wrote it. Before there is a main window, the
// command line decides.
bool ColorsAndFontsPage::RunsWindowed() const {
  return targets_ != nullptr ? targets_->Windowed() : RunsWindowedByCommandLine();
}

void ColorsAndFontsPage::applyToSkinButtonClick() {
  // Collected once, so the main window and the file receive the same set.
  const SkinFonts fonts = PreviewFonts();
  if (targets_ != nullptr) {
    targets_->ApplyFonts(fonts);
  } else {
    Log::message(QStringLiteral("Apply to skin: no main window to take the fonts"));
  }
  // With no skin chosen there is no file to name, but the main window has already taken the fonts
  // by now.
  if (widgets_.skins->currentIndex() < 0) return;
  const QString path = SkinFonts::UserFilePath(RunsWindowed(), widgets_.skins->currentText());
  QString reason;
  if (fonts.Write(path, &reason))
    Log::message(QStringLiteral("Apply to skin: fonts written to <") + path + QLatin1Char('>'));
  else
    Log::error(QStringLiteral("Apply to skin: ") + SavedFile::FailureText(path, reason));
}

void ColorsAndFontsPage::resetSkinButtonClick() {
  if (widgets_.skins->currentIndex() < 0) return;
  const QString path = SkinFonts::UserFilePath(RunsWindowed(), widgets_.skins->currentText());
  // A file that does not exist counts as success. If deleting fails, the error is logged and the
  // steps below still run.
  if (QFile::exists(path) && !QFile::remove(path))
    Log::error(QStringLiteral("Reset skin: unable to delete <") + path + QLatin1Char('>'));
  else
    Log::message(QStringLiteral("Reset skin: <") + path + QStringLiteral("> gone, the skin's fonts come back"));
  // Comes after the deletion, so that the skin is loaded without the user file, and before
  // CopyFontsFromMain, which would otherwise bring the old fonts back into the previews.
  dialog_.SkinsComboBoxChange();
  // The skin change enabled every button of the dialog, shadow buttons included.
  if (widgets_.elements->currentRow() >= 0) ShowElement(widgets_.elements->currentRow());
  CopyFontsFromMain();
}

void ColorsAndFontsPage::PageControl1Change() {
  if (widgets_.pages->currentWidget() != widgets_.sheet) return;
  widgets_.elements->setCurrentRow(0);
  // setCurrentRow emits nothing when row 0 is already current, so the handler is called directly
  // to set up the preview each time the page is opened. When the row does change, it runs twice.
  colorAndFontsListBoxItemClick(0);
}
