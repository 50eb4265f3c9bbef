/*
 * Gives the cover display its facts and carries out its placing. Pictures come from the shared
 * cover handler, and the two cover windows are fetched from the factory at each call instead of
 * being kept. CoverOf supplies an image, ShowPicture puts it into a window, and Place and Park
 * move that window.
 */
#include "mainwindow/MainFormCoverDisplay.h"

#include "controls/CoverCacheLock.h"
#include "controls/TImagePanel.h"
#include "core/TQuivFactory.h"
#include "library/TCoverHandler.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TCoverPlayingForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WindowParking.h"
#include "mainwindow/skin/WindowSkin.h"
#include "playback/Player.h"
#include "playback/SongStart.h"

namespace {
// A kind other than NowPlaying falls through to the browsing cover window.
QWidget* coverWindow(CoverWindowKind window) {
  TQuivFactory& factory = *GetFactory();
  if (window == CoverWindowKind::NowPlaying) return factory.GetCoverPlayingForm();
  return factory.GetCoverForm();
}
}  // namespace

bool MainFormCoverDisplay::MainWindowVisible() const { return window_.isVisible(); }

QImage MainFormCoverDisplay::CoverOf(const TSongPtr& song) {
  TCoverHandler* covers = GetFactory()->GetCoverHandler();
  // Held until the return, so the cache stays locked while the bitmap is fetched.
  CoverCacheLock lock(*covers);
  return covers->GetCoverAsBitmap(song);
}

void MainFormCoverDisplay::ShowPicture(CoverWindowKind window, const QImage& picture) {
  TQuivFactory& factory = *GetFactory();
  if (window == CoverWindowKind::NowPlaying) {
    factory.GetCoverPlayingForm()->CoverImageSmall()->SetPicture(picture);
  } else {
    factory.GetCoverForm()->CoverImage()->SetPicture(picture);
  }
}

// The player is used without a check, so this may run only once the playback exists.
bool MainFormCoverDisplay::PlayingVideo() const { return window_.Player().Start().IsPlayingVideo(); }

bool MainFormCoverDisplay::RadioPanelVisible() const { return radioPanel_.isVisible(); }

std::optional<QRect> MainFormCoverDisplay::SecondaryMonitor() const {
  return window_.SecondaryMonitorGeometry();
}

QRect MainFormCoverDisplay::LargeCoverOnScreen() const {
  const QRect bounds = window_.Skin().LargeCoverBounds();
  // Only the corner needs mapping, as the size is the same in both systems: bounds at (10, 20) in
  // a window whose origin is at (100, 50) on screen give (110, 70).
  return QRect(window_.mapToGlobal(bounds.topLeft()), bounds.size());
}

void MainFormCoverDisplay::Place(CoverWindowKind window, const QRect& place) {
  WindowParking::Place(coverWindow(window), place);
}

void MainFormCoverDisplay::Park(CoverWindowKind window) { WindowParking::Park(coverWindow(window)); }
