#pragma once
// The program's colour and font pickers: Qt's colour and font dialogs, modal
// over the settings dialog.

#include "settings/FontColorChooser.h"

class QWidget;

class DialogFontColorChooser : public FontColorChooser {
 public:
  explicit DialogFontColorChooser(QWidget* parent) : parent_(parent) {}

  bool ChooseColor(TColor& colour) override;
  bool ChooseFont(TFontSpec& font) override;

  // The font file's form of a Qt colour (0x00BBGGRR).
  static TColor FromQColor(const QColor& colour);
  // The font file's form of a Qt font: a pixel height as a negative height, a
  // point size turned into pixels at dotsPerInch; colour is the font's colour.
  static TFontSpec FromQFont(const QFont& font, TColor colour, int dotsPerInch);

 private:
  QWidget* parent_;
};
