#pragma once
// The lists a skin's fonts dress: a library list, a song list, a queue and a
// station tree, on the main window, in the settings dialog's previews or on
// the screensaver (a queue only). The song list and the queue share the
// library's sub-item and category fonts. A missing list is passed over.

#include "core/SkinFonts.h"

class QTreeWidget;
class TMyQueue;
class TQuivLibraryControl;
class TQuivSongControl;

class SkinFontLists {
 public:
  SkinFontLists(TQuivLibraryControl* library, TQuivSongControl* songs, TMyQueue* queue, QTreeWidget* tree);

  // The fonts the lists show now. A tree cannot give back its colour or pixel
  // height, so its font comes from the caller, who kept it.
  SkinFonts Current(const TFontSpec& treeFont) const;
  // Every font onto the lists; the tree takes the radio font's face and colour.
  void Apply(const SkinFonts& fonts) const;

  // A tree's text in a font of the font files, colour included.
  static void ApplyTreeFont(QTreeWidget& tree, const TFontSpec& font);

 private:
  TQuivLibraryControl* library_;
  TQuivSongControl* songs_;
  TMyQueue* queue_;
  QTreeWidget* tree_;
};
