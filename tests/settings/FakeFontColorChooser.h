#pragma once
// Answers the "Colors and Fonts" page's colour and font pickers: records what
// each was offered and answers with the prepared choice, or cancels.

#include <QList>

#include "settings/FontColorChooser.h"

class FakeFontColorChooser : public FontColorChooser {
 public:
  bool ChooseColor(TColor& colour) override {
    offeredColours << colour;
    if (cancel) return false;
    colour = answerColour;
    return true;
  }
  bool ChooseFont(TFontSpec& font) override {
    offeredFonts << font;
    if (cancel) return false;
    font = answerFont;
    return true;
  }
  int dialogs() const { return int(offeredColours.size() + offeredFonts.size()); }

  bool cancel = false;
  TColor answerColour = 0x0000FF;
  TFontSpec answerFont{QStringLiteral("Chosen"), -19, fsItalic, 0x00FF00};
  QList<TColor> offeredColours;
  QList<TFontSpec> offeredFonts;
};
