#include "mainwindow/MainFormCoverWindows.h"

#include <QWidget>

#include "core/TQuivFactory.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TCoverPlayingForm.h"
#include "mainwindow/TMainForm.h"

void MainFormCoverWindows::PlaceCoverWindows(const QRect& largeCover, const QRect& smallCover) {
  // The first showing makes and parks both windows; before it there is nothing
  // to place, and asking the factory would make them early.
  if (!form_.Started()) return;
  const std::pair<QWidget*, QRect> windows[] = {{GetFactory()->GetCoverForm(), largeCover},
                                                {GetFactory()->GetCoverPlayingForm(), smallCover}};
  for (const auto& [window, bounds] : windows) {
    if (window->x() != kParkedLeft) window->resize(bounds.size());
  }
}
