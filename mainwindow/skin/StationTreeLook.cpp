/*
 * Gives the station tree its colours and font from the radio font and the panel's background. Text
 * is checked against the new background, selected text against the highlight colour the palette
 * already has, and the font against listPixels.
 */
#include "mainwindow/skin/StationTreeLook.h"

#include <QTreeWidget>

#include "controls/TextContrast.h"

void StationTreeLook::Apply(QTreeWidget& tree, const TFontSpec& radioFont, int listPixels,
                            const QColor& background) {
  QPalette palette = tree.palette();
  palette.setColor(QPalette::Base, background);
  palette.setColor(QPalette::Text, TextContrast::ReadableOn(radioFont.ToQColor(), background));
  // The disabled group keeps its own selected-text colour.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::HighlightedText,
                     TextContrast::ReadableOn(palette.color(group, QPalette::HighlightedText),
                                              palette.color(group, QPalette::Highlight)));
  }
  tree.setPalette(palette);
  tree.setFont(TextContrast::AtLeast(radioFont.ToQFont(), listPixels));
}
