#include "mainwindow/MainFormCoverWindows.h"

#include <QWidget>

#include "core/TQuivFactory.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TCoverPlayingForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WindowParking.h"
#include "mainwindow/skin/WindowSkin.h"

void MainFormCoverWindows::PlaceCoverWindows(const QRect& largeCover, const QRect& smallCover) {
  // The first showing makes and parks both windows; before it there is nothing
  // to place, and asking the factory would make them early.
  if (!form_.Started()) return;
  TQuivFactory& factory = *GetFactory();
  TCoverForm* browse = factory.GetCoverForm();
  TCoverPlayingForm* nowPlaying = factory.GetCoverPlayingForm();
  const WindowSkin& skin = form_.Skin();
  browse->SetBorderColor(skin.CoverBorderColor());
  nowPlaying->SetBorderColor(skin.CoverBorderColor());
  nowPlaying->SetCaptionLook(skin.NowPlayingBackground(), skin.NowPlayingFont());
  const std::pair<QWidget*, QRect> windows[] = {{browse, largeCover}, {nowPlaying, smallCover}};
  for (const auto& [window, bounds] : windows) {
    if (!WindowParking::IsParked(window)) window->resize(bounds.size());
  }
}
