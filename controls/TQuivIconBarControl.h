#pragma once
// An icon bar of the main window: a dock of command icons along one edge of
// the window (or free), drawn from the skin. The icon under the pointer or
// finger is shown magnified with its caption, and a press on it runs its
// command.
//
// Four cached pictures build on one another so a hover change only redraws one
// slot and the magnified icon: the dock (window background and dock pieces),
// the bar (dock plus the icon strip and its reflection), the strip and the
// strip's reflection. CalcBarSize drops all of them, SetBackgroundImage the
// first two.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/IconBarClicks.h"
#include "controls/MainWindowPointer.h"
#include "controls/QuivDock.h"
#include "controls/QuivIcon.h"
#include "controls/TPlacement.h"

// The bar's cached pictures, in the order a paint builds them.
enum class TIconBarCache { IconStrip, StripReflection, DockPicture, BarPicture };
inline constexpr int kIconBarCacheCount = 4;

class TQuivIconBarControl : public QWidget {
  Q_OBJECT
 public:
  explicit TQuivIconBarControl(QWidget* parent = nullptr);
  ~TQuivIconBarControl() override;

  // Screen size over design size; used to cut the window background.
  void SetScaleFactor(float x, float y);
  // The window background at design size; a null image hides the bar.
  void SetBackgroundImage(const QImage& image);
  // Takes the entries (the bar keeps them) and repaints; shows after CalcBarSize.
  void SetQuivIconList(std::vector<QuivIcon> list);
  std::vector<QuivIcon>& GetQuivIconList() { return icons_; }
  // Told of every press on an entry; not owned; none: a press runs nothing.
  void SetClicks(IconBarClicks* clicks) { clicks_ = clicks; }
  IconBarClicks* Clicks() const { return clicks_; }
  // Takes the dock (null for none) and repaints; the caller calls CalcBarSize.
  void SetDock(std::unique_ptr<QuivDock> dock);
  const QuivDock* GetDock() const { return dock_.get(); }

  void SetBorder(bool value);
  bool Border() const { return border_; }
  void SetPlacement(TPlacement value);
  TPlacement Placement() const { return placement_; }
  // 0 centres the bar along its edge; positive is the offset of its near end from
  // the parent's start, negative the offset of its far end from the parent's end.
  void SetPosition(int value);
  int Position() const { return position_; }
  void SetIconSize(int value) { iconSize_ = value; }
  int IconSize() const { return iconSize_; }
  void SetIconSizeLarge(int value) { iconSizeLarge_ = value; }
  int IconSizeLarge() const { return iconSizeLarge_; }
  int ReflectionSize() const { return reflectionSize_; }
  int IconGap() const { return kIconGap; }

  // Sizes and places the bar from the visible entries and the dock's corner
  // pieces, clears the magnification and drops every cache. Without the four
  // corner pieces it changes nothing.
  void CalcBarSize();

  // List index of the magnified entry, -1 for none.
  int HoverIcon() const { return hoverIcon_; }
  std::uint8_t TouchTicks() const { return touchTicks_; }
  // The caption label's font: Arial bold, larger for big icons.
  QFont CaptionFont() const;

  // Input in bar coordinates; touch is a press made with a finger.
  void MouseMove(int x, int y);
  void MouseDown(Qt::MouseButton button, bool touch, int x, int y);
  void MouseUp(Qt::MouseButton button, bool touch, int x, int y);
  // The 500 ms tick: a pointer that left clears the magnification, and so does
  // the second tick after a touch press. It runs only while an icon is magnified
  // or a touch is being timed.
  void PaintTimerFired();
  QTimer& PaintTimer() { return timer_; }
  // Tests step the ticks themselves: the timer stays off.
  void TickByHand();
  // Not owned; null: the real pointer.
  void SetPointerSource(const PointerSource* source) { pointer_ = source ? source : &realPointer_; }

  // How often a cache, and the magnified icon, was composed since construction.
  int CompositionCount(TIconBarCache which) const { return compositions_[int(which)]; }
  int MagnifiedCompositions() const { return magnifiedCompositions_; }
  bool HasCache(TIconBarCache which) const { return !caches_[int(which)].isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  static constexpr int kIconGap = 5;

  // Where the strip of small icons lies for the current placement.
  struct StripGeometry {
    int start = 0;        // offset of the first icon along the strip
    QRect strip;          // the strip in bar coordinates
    QPoint reflectionAt;  // top left of the strip's reflection
  };
  StripGeometry Strip() const;
  bool Horizontal() const;
  int SlotAt(int x, int y) const;
  int VisibleEntry(int slot) const;
  int VisibleCount() const;

  void BuildPictures();
  void PaintDock(QPainter& graphics) const;
  void PaintIcons(QPainter& graphics);
  void DrawMouseOverIcon(QPainter& graphics);
  QImage CaptionLabel(const QString& caption) const;
  void DropCaches();
  void Store(TIconBarCache which, const QImage& picture);
  const QImage& Cache(TIconBarCache which) const { return caches_[int(which)]; }
  void SetHover(int index);
  void wakeTimer();

  bool border_ = false;
  TPlacement placement_ = TPlacement::pTop;
  int position_ = 0;
  int iconSize_ = 48;
  int iconSizeLarge_ = 64;
  int reflectionSize_ = 26;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  int hoverIcon_ = -1;
  std::uint8_t touchTicks_ = 1;
  std::vector<QuivIcon> icons_;
  IconBarClicks* clicks_ = nullptr;
  std::unique_ptr<QuivDock> dock_;
  QImage background_;
  std::array<QImage, kIconBarCacheCount> caches_;
  std::array<int, kIconBarCacheCount> compositions_{};
  int magnifiedCompositions_ = 0;
  QTimer timer_;
  bool handTicks_ = false;
  MainWindowPointer realPointer_{this};
  const PointerSource* pointer_ = &realPointer_;
};
