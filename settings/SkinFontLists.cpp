/*
 * Carries fonts between a SkinFonts table and the controls that draw with them. Current reads the
 * controls into a table and Apply writes a table back to them; both walk kLibraryListFonts for the
 * library list, so a key added there works in both directions. Any control may be null and is then
 * skipped. The pointers are not owned, so a control given here must stay alive while these methods
 * are used.
 */
#include "settings/SkinFontLists.h"

#include <QTreeWidget>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "playback/TMyQueue.h"

namespace {

// The library list's own font keys and the font each one sets.
const std::pair<SkinFonts::Key, TListFont> kLibraryListFonts[] = {
    {SkinFonts::CategoryFont, TListFont::CategoryFont},
    {SkinFonts::CategoryShadowFont, TListFont::CategoryShadowFont},
    {SkinFonts::Font, TListFont::Font},
    {SkinFonts::ShadowFont, TListFont::ShadowFont},
    {SkinFonts::ExpandedFont, TListFont::ExpandedFont},
    {SkinFonts::ExpandedShadowFont, TListFont::ExpandedShadowFont},
    {SkinFonts::SubItemFont, TListFont::SubFont},
    {SkinFonts::SubItemShadowFont, TListFont::SubShadowFont},
    {SkinFonts::CountFont, TListFont::CountFont}};

// The song list and the queue have no keys of their own for these four fonts and take the
// library's. Current reads them back from the library alone, so they must be changed there to
// survive a Current and Apply round.
void applySharedListFonts(TQuivListControl& list, const SkinFonts& fonts) {
  list.SetSubFont(fonts[SkinFonts::SubItemFont]);
  list.SetSubShadowFont(fonts[SkinFonts::SubItemShadowFont]);
  list.SetCategoryFont(fonts[SkinFonts::CategoryFont]);
  list.SetCategoryShadowFont(fonts[SkinFonts::CategoryShadowFont]);
}

}  // namespace

SkinFontLists::SkinFontLists(TQuivLibraryControl* library, TQuivSongControl* songs, TMyQueue* queue,
                             QTreeWidget* tree)
    : library_(library), songs_(songs), queue_(queue), tree_(tree) {}

// Keys of a null control keep the value a new SkinFonts gives them.
SkinFonts SkinFontLists::Current(const TFontSpec& treeFont) const {
  SkinFonts current;
  if (library_ != nullptr) {
    for (const auto& [key, which] : kLibraryListFonts) current[key] = library_->ListFont(which);
    current[SkinFonts::AZBarFont] = library_->AZFont();
    current[SkinFonts::AZBarHotFont] = library_->AZHotFont();
  }
  if (songs_ != nullptr) {
    current[SkinFonts::SongsFont] = songs_->ListFont(TListFont::Font);
    current[SkinFonts::SongsShadowFont] = songs_->ListFont(TListFont::ShadowFont);
  }
  if (queue_ != nullptr) {
    current[SkinFonts::QueueFont] = queue_->ListFont(TListFont::Font);
    current[SkinFonts::QueueShadowFont] = queue_->ListFont(TListFont::ShadowFont);
  }
  // The radio font comes from the caller, not from the tree, and is stored even when there is no
  // tree.
  current[SkinFonts::RadioFont] = treeFont;
  return current;
}

// const covers only the stored pointers; the controls behind them are changed.
void SkinFontLists::Apply(const SkinFonts& fonts) const {
  if (library_ != nullptr) {
    for (const auto& [key, which] : kLibraryListFonts) library_->SetListFont(which, fonts[key]);
    library_->SetAZFont(fonts[SkinFonts::AZBarFont]);
    library_->SetAZHotFont(fonts[SkinFonts::AZBarHotFont]);
  }
  if (songs_ != nullptr) {
    songs_->SetFont(fonts[SkinFonts::SongsFont]);
    songs_->SetShadowFont(fonts[SkinFonts::SongsShadowFont]);
    // Sets only the sub-item and category fonts, so it leaves the song fonts set just above in
    // place.
    applySharedListFonts(*songs_, fonts);
  }
  if (queue_ != nullptr) {
    queue_->SetFont(fonts[SkinFonts::QueueFont]);
    queue_->SetShadowFont(fonts[SkinFonts::QueueShadowFont]);
    applySharedListFonts(*queue_, fonts);
  }
  if (tree_ != nullptr) ApplyTreeFont(*tree_, fonts[SkinFonts::RadioFont]);
}

void SkinFontLists::ApplyTreeFont(QTreeWidget& tree, const TFontSpec& font) {
  // Works on a copy of the tree's palette, so the roles other than Text keep their colours. The
  // colour needs this separate path because a QFont carries none.
  QPalette palette = tree.palette();
  palette.setColor(QPalette::Text, font.ToQColor());
  tree.setPalette(palette);
  tree.setFont(font.ToQFont());
}
