#pragma once
// The skin buttons a layout file ("positions.ini", section "Buttons") asks
// for. Skins are untrusted: the count is capped and the font size bounded,
// each cut logged.

#include <QList>
#include <QSize>
#include <QString>

class IniDocument;

struct SkinButtonKeys {
  // Reading stops here: each button is a widget with four rendered faces.
  static constexpr int kMaxButtons = 100;
  // Caption sizes outside this range would make faces of absurd size.
  static constexpr int kMinFontSize = 1;
  static constexpr int kMaxFontSize = 200;

  QString function;
  int top = 0;
  int left = 0;
  QString image;
  QString imageOver;
  QString imagePressed;
  QString imageDisabled;
  QString caption;
  QString hint;
  int fontSize = 10;

  // Buttons 1 to "ButtonCount" with their defaults; picture names use "/".
  // Positions reach no further than the layout's panels (SkinLayout::kPanelReach
  // design sizes), each one held logged.
  static QList<SkinButtonKeys> Read(const IniDocument& layout, QSize design = QSize(1024, 768));
};
