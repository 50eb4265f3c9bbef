#pragma once
// The colour and font pickers of the "Colors and Fonts" page. The program
// opens Qt's dialogs (DialogFontColorChooser); tests answer with their own.

#include "core/FontSpec.h"

class FontColorChooser {
 public:
  virtual ~FontColorChooser() = default;
  // Offers colour and, on OK, puts the chosen one there; false when cancelled.
  virtual bool ChooseColor(TColor& colour) = 0;
  // Offers font and, on OK, puts the chosen face, height and styles there (its
  // colour stays); false when cancelled.
  virtual bool ChooseFont(TFontSpec& font) = 0;
};
