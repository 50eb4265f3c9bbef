#pragma once
// What the "Colors and Fonts" page needs of the main window: the fonts of its
// lists and station tree, new ones for them, and its window mode. The main
// window implements it and hands it to the settings dialog; until then the
// page's "Apply to skin" only logs what it could not apply.

#include "core/SkinFonts.h"

class ColorsAndFontsTargets {
 public:
  virtual ~ColorsAndFontsTargets() = default;

  virtual SkinFonts CurrentFonts() const = 0;
  virtual void ApplyFonts(const SkinFonts& fonts) = 0;
  virtual bool Windowed() const = 0;
};
