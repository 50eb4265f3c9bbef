#pragma once
// What the two cover windows share: a borderless black window on top of the
// player, framed by the skin's border colour; a click on its picture parks it
// and gives the player the focus back.

#include <QWidget>

#include "core/FontSpec.h"

class QBoxLayout;

class CoverWindow : public QWidget {
  Q_OBJECT
 public:
  explicit CoverWindow(QWidget* owner);

  // 0: no border; otherwise a 1-pixel frame of that colour (0x00BBGGRR).
  void SetBorderColor(TColor color);
  TColor BorderColor() const { return borderColor_; }

 protected:
  // The panel that wears the border and the layout inside it; set once by
  // the window after its controls are made.
  void SetBorderPanel(QWidget* panel, QBoxLayout* inside);
  void ApplyBorder();
  // A click on the picture or its caption.
  void CoverClicked();
  void hideEvent(QHideEvent* event) override;

 private:
  QWidget* panel_ = nullptr;
  QBoxLayout* inside_ = nullptr;
  TColor borderColor_ = 0;
};
