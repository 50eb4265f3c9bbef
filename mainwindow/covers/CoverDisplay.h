#pragma once
// Which cover goes into which cover window, and where the window goes: on the
// second monitor as a large square, in the main window at the skin's cover
// place, or parked. Reads the cover options; GUI thread only.

#include <QRect>

#include "core/TSong.h"
#include "mainwindow/covers/CoverWindowKind.h"

class CoverDisplayTargets;

class CoverDisplay {
 public:
  // targets outlives the display.
  explicit CoverDisplay(CoverDisplayTargets& targets) : targets_(targets) {}

  void DisplayCover(const TSongPtr& song, CoverWindowKind which);

 private:
  bool TakenBySecondMonitorUse(const TSongPtr& song, CoverWindowKind which) const;

  CoverDisplayTargets& targets_;
};
