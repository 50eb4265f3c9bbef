#pragma once
// The main window's two cover windows as the skin places them: a window that
// is shown (not parked) takes the size of its scaled cover rectangle.

#include "mainwindow/skin/CoverWindowPlacement.h"

class TMainForm;

class MainFormCoverWindows : public CoverWindowPlacement {
 public:
  explicit MainFormCoverWindows(const TMainForm& form) : form_(form) {}
  void PlaceCoverWindows(const QRect& largeCover, const QRect& smallCover) override;

 private:
  const TMainForm& form_;
};
