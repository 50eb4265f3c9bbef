/*
 * Maps a skin's design coordinates onto the client area and settles a few related placements.
 * ScreenScale::For fixes one factor per axis, and the scaling methods apply them separately, so
 * shapes stretch when the two aspect ratios differ. The free functions keep no state.
 */
#include "mainwindow/skin/ScreenScale.h"

#include <algorithm>

namespace {
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
constexpr qint64 kLargeDockArea = 1024000;
}  // namespace

ScreenScale ScreenScale::For(QSize client, int skinWidth, int skinHeight) {
  // Each side falls back alone: 0 x 600 is taken as 1024 x 600.
  const int width = skinWidth < 1 ? kDefaultWidth : skinWidth;
  const int height = skinHeight < 1 ? kDefaultHeight : skinHeight;
  return ScreenScale{static_cast<float>(client.width()) / static_cast<float>(width),
                     static_cast<float>(client.height()) / static_cast<float>(height)};
}

QRect ScreenScale::Scale(const DesignRect& rect) const {
  // The size is scaled as a difference, so it doesn't depend on position: at factor 1.5, left 1
  // and right 4 give left 1, width 4.
  return QRect(ScaleX(rect.left), ScaleY(rect.top), ScaleX(rect.right - rect.left),
               ScaleY(rect.bottom - rect.top));
}

QRect ScreenScale::ScaleBounds(const QRect& bounds) const {
  return QRect(ScaleX(bounds.left()), ScaleY(bounds.top()), ScaleX(bounds.width()), ScaleY(bounds.height()));
}

BarPlacement PlacementFromText(const QString& text) {
  if (text == QLatin1String("Top")) return BarPlacement::Top;
  if (text == QLatin1String("Left")) return BarPlacement::Left;
  if (text == QLatin1String("Right")) return BarPlacement::Right;
  if (text == QLatin1String("Bottom")) return BarPlacement::Bottom;
  if (text == QLatin1String("None")) return BarPlacement::None;
  return BarPlacement::Keep;
}

DesignRect DesignFromBounds(const QRect& bounds) {
  // QRect::bottom() is top + height - 1, so the far edges are built from the sizes.
  return DesignRect{bounds.top(), bounds.left(), bounds.top() + bounds.height(),
                    bounds.left() + bounds.width()};
}

// The size is kept: top 700 and bottom 900 in a 768 high design become 568 and 768.
DesignRect ClampToDesign(DesignRect rect, int skinWidth, int skinHeight) {
  const int height = rect.bottom - rect.top;
  const int width = rect.right - rect.left;
  if (rect.top < 0 || rect.top + height > skinHeight) {
    rect.top = skinHeight - height;
    rect.bottom = skinHeight;
  }
  if (rect.left < 0 || rect.left + width > skinWidth) {
    rect.left = skinWidth - width;
    rect.right = skinWidth;
  }
  return rect;
}

int QueueInfoOffset(int height, bool windowed) {
  // Height 125 gives 12 when windowed; otherwise -5 is held at 0.
  return std::clamp((height - (windowed ? 100 : 135)) / 2, 0, 20);
}

QRect NewsPanelGeometry(const QRect& monitor, int topPictureHeight, int bottomPictureHeight) {
  const int height = topPictureHeight + bottomPictureHeight + kNewsBody;
  if (height < monitor.height() && kNewsWidth < monitor.width()) {
    return QRect((monitor.width() - kNewsWidth) / 2, (monitor.height() - height) / 2, kNewsWidth, height);
  }
  return QRect(0, 0, monitor.width(), monitor.height());
}

QString DockSize(QSize client) {
  // Widened before multiplying so the product can't overflow int; exactly 1280 x 800 is still
  // "small".
  return qint64(client.width()) * client.height() > kLargeDockArea ? QStringLiteral("large")
                                                                   : QStringLiteral("small");
}
