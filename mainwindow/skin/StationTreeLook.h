#pragma once
// The main window's station tree as guests read it: the radio font no smaller
// than the lists' text as they draw it, and its rows, the selected one too, in
// colours that read on the panel's background. A skin's own choice stays where
// it reads.

#include <QColor>

#include "core/FontSpec.h"

class QTreeWidget;

class StationTreeLook {
 public:
  static void Apply(QTreeWidget& tree, const TFontSpec& radioFont, int listPixels, const QColor& background);
};
