#pragma once
// Where an icon bar sends a press on one of its entries. The bar's owner
// implements it and runs the entry's command.

class TQuivIconBarControl;

class IconBarClicks {
 public:
  virtual ~IconBarClicks() = default;
  // entry: the pressed icon's index in the bar's list (hidden ones counted).
  // The command may hand the bar a new list.
  virtual void IconClicked(TQuivIconBarControl* sender, int entry) = 0;
};
