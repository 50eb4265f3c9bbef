#pragma once
// The layout file of a skin ("positions.ini") read into values. Skins are
// untrusted: a number, colour or font that cannot be read keeps its default
// and is logged with its section and key, and every size and position is held
// to what a screen can show (each value clamped is logged with its key).

#include <QColor>
#include <QRect>
#include <QString>

#include "core/FontSpec.h"
#include "mainwindow/skin/DesignRects.h"
#include "mainwindow/skin/ScreenScale.h"

class IniDocument;

struct SkinLayout {
  struct Bar {
    QString placementText;
    BarPlacement placement = BarPlacement::Keep;
    int position = 0;
    int top = 150;
    int left = 150;
  };

  // The design size scales every panel by client size / design size: a tiny
  // design would blow the panels up a thousandfold.
  static constexpr int kMinDesignWidth = 320;
  static constexpr int kMinDesignHeight = 200;
  static constexpr int kMaxDesignSide = 16384;
  // Panels and bars reach no further than this many design sizes from the
  // origin, in position and in size: scaled, this many screens.
  static constexpr int kPanelReach = 4;

  int skinWidth = 1024;
  int skinHeight = 768;
  int backgroundAlpha = 150;
  int backgroundRed = 0;
  int backgroundGreen = 0;
  int backgroundBlue = 0;
  QRect spectrum{126, 145, 772, 93};
  QColor spectrumStart{233, 203, 114};
  QColor spectrumMiddle{216, 94, 52};
  QColor spectrumStop{185, 36, 37};
  int spectrumAlpha = 255;
  Bar iconBar;
  Bar exitBar;
  QRect largeCover{392, 462, 240, 240};
  QRect smallCover{907, 5, 114, 114};
  TColor nowPlayingBackground = 0x00444444;
  TFontSpec nowPlayingFont;
  TColor coverBorderColor = 0;
  QRect radioPanel{3, 297, 1018, 469};
  TColor radioBackground = 0x00888888;
  QRect videoPanel{0, 0, 1024, 303};
  QRect songPositionSlider{585, 615, 110, 12};
  QRect songsPanel{661, 282, 294, 453};
  QRect libraryPanel{69, 282, 295, 453};
  QRect queuePanel{381, 282, 262, 104};

  // Every key of the layout with its default; design sizes below 1 become
  // 1024 x 768, others are held to kMinDesign..kMaxDesignSide, panels and bars
  // to kPanelReach design sizes.
  static SkinLayout Read(const IniDocument& ini);
  // The queue's design rectangle, kept inside the design area.
  DesignRect QueueDesign() const;
};
