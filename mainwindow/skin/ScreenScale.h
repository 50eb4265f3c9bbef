#pragma once
// The arithmetic of fitting a skin's design size to the real client area:
// every scaled value is the design value times its factor, truncated toward zero.

#include <QRect>
#include <QSize>
#include <QString>

#include "mainwindow/skin/DesignRects.h"

struct ScreenScale {
  float x = 1.0f;
  float y = 1.0f;

  // A design size below one pixel would divide by zero: 1024 x 768 instead.
  static ScreenScale For(QSize client, int skinWidth, int skinHeight);

  int ScaleX(int value) const { return static_cast<int>(static_cast<float>(value) * x); }
  int ScaleY(int value) const { return static_cast<int>(static_cast<float>(value) * y); }
  // The design rectangle on the client area.
  QRect Scale(const DesignRect& rect) const;
  // A Left, Top, Width, Height rectangle on the client area.
  QRect ScaleBounds(const QRect& bounds) const;
};

// The icon bars' placement codes; any other text keeps the bar as it is.
enum class BarPlacement { Keep = 0, Top = 1, Left = 2, Right = 3, Bottom = 4, None = 5 };
BarPlacement PlacementFromText(const QString& text);

// The design rectangle of bounds (Left, Top, Width, Height).
DesignRect DesignFromBounds(const QRect& bounds);

// Keeps the queue inside the design area, sitting on the edge it crossed.
DesignRect ClampToDesign(DesignRect rect, int skinWidth, int skinHeight);

// The room left below the queue's rows for its info line, held in 0..20.
int QueueInfoOffset(int height, bool windowed);

// The news panel's width and the height of its picture between the bars.
inline constexpr int kNewsWidth = 800;
inline constexpr int kNewsBody = 576;

// The news panel on the primary monitor: centred when it fits, else covering it.
QRect NewsPanelGeometry(const QRect& monitor, int topPictureHeight, int bottomPictureHeight);

// "large" above 1280 x 800 pixels, else "small".
QString DockSize(QSize client);
