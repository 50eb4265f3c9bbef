#include "mainwindow/MainFormCoverDisplay.h"

#include "controls/CoverCacheLock.h"
#include "controls/TImagePanel.h"
#include "core/TQuivFactory.h"
#include "library/TCoverHandler.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TCoverPlayingForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WindowParking.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "ui_TMainForm.h"

namespace {
QWidget* coverWindow(CoverWindowKind window) {
  if (window == CoverWindowKind::NowPlaying) return GetFactory()->GetCoverPlayingForm();
  return GetFactory()->GetCoverForm();
}
}  // namespace

bool MainFormCoverDisplay::MainWindowVisible() const { return form_.isVisible(); }

QImage MainFormCoverDisplay::CoverOf(const TSongPtr& song) {
  TCoverHandler* covers = GetFactory()->GetCoverHandler();
  CoverCacheLock lock(*covers);
  return covers->GetCoverAsBitmap(song);
}

void MainFormCoverDisplay::ShowPicture(CoverWindowKind window, const QImage& picture) {
  if (window == CoverWindowKind::NowPlaying) {
    GetFactory()->GetCoverPlayingForm()->CoverImageSmall()->SetPicture(picture);
  } else {
    GetFactory()->GetCoverForm()->CoverImage()->SetPicture(picture);
  }
}

bool MainFormCoverDisplay::PlayingVideo() const { return form_.player_->Start().IsPlayingVideo(); }

bool MainFormCoverDisplay::RadioPanelVisible() const { return form_.ui_->radioPanel->isVisible(); }

std::optional<QRect> MainFormCoverDisplay::SecondaryMonitor() const { return form_.SecondaryMonitorGeometry(); }

QRect MainFormCoverDisplay::LargeCoverOnScreen() const {
  const QRect bounds = form_.Skin().LargeCoverBounds();
  return QRect(form_.mapToGlobal(bounds.topLeft()), bounds.size());
}

void MainFormCoverDisplay::Place(CoverWindowKind window, const QRect& place) {
  WindowParking::Place(coverWindow(window), place);
}

void MainFormCoverDisplay::Park(CoverWindowKind window) { WindowParking::Park(coverWindow(window)); }
