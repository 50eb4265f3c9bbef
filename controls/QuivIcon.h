#pragma once
// One command of an icon bar. The owner makes the entries and hands the whole
// list to the bar, which keeps it from then on; the picture is shared with the
// owner's icon set. A press on it goes to the bar's IconBarClicks.

#include <QImage>
#include <QString>

struct QuivIcon {
  QImage Image;  // the 64 x 64 icon; null is drawn as a red outline
  QString Caption;
  bool Visible = true;
};
