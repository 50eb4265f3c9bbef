#pragma once
// The main window as the "Colors and Fonts" page sees it: fonts it holds and
// the fonts the page applied to it.

#include <QList>

#include "settings/ColorsAndFontsTargets.h"

class FakeColorsAndFontsTargets : public ColorsAndFontsTargets {
 public:
  SkinFonts CurrentFonts() const override { return fonts; }
  void ApplyFonts(const SkinFonts& applied) override {
    fonts = applied;
    applications << applied;
  }
  bool Windowed() const override { return windowed; }

  SkinFonts fonts;
  bool windowed = false;
  QList<SkinFonts> applications;
};
