/*
 * Answers the idle tick's questions and carries out its actions on the window, the settings, the
 * player and the spectrum. Nothing is cached, so an option or a state changed between two ticks
 * counts at the next one. Enlarging the visualisation takes separate calls for the panel's
 * rectangle and the engine's drawing size, and the caller has to keep the two in step.
 */
#include "mainwindow/MainFormSecurityTargets.h"

#include <QCursor>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TQuivFactory.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/SpectrumClock.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TScreenSaverForm.h"
#include "mainwindow/WindowParking.h"
#include "mainwindow/input/FocusMemory.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "playback/TMyQueue.h"
#include "playback/TSpectrumPanel.h"
#include "settings/TSettingsForm.h"

bool MainFormSecurityTargets::WindowVisible() const { return window_.isVisible(); }

bool MainFormSecurityTargets::ScreensaverOptionOn() const {
  return OptionFlags::isPropertyOn(OptionCaption::kEnableScreensaver);
}

bool MainFormSecurityTargets::ZoomOptionOn() const {
  return OptionFlags::isPropertyOn(OptionCaption::kZoomVisualisationWhenNotTouched);
}

bool MainFormSecurityTargets::CoverHidingOptionOn() const {
  return OptionFlags::isPropertyOn(OptionCaption::kHideMainCoverWhenNotTouched);
}

bool MainFormSecurityTargets::ScreenSaverVisible() const { return screensaver_.isVisible(); }

void MainFormSecurityTargets::ShowScreenSaver() { screensaver_.ShowModal(); }

void MainFormSecurityTargets::FocusBack() { focus_.FocusBack(); }

bool MainFormSecurityTargets::SongPlaying() const { return player_.Start().State().songPlaying; }

bool MainFormSecurityTargets::PlayingVideo() const { return player_.Start().IsPlayingVideo(); }

// In Qt, size() leaves out the window frame, so this is the area in which child panels are placed.
QSize MainFormSecurityTargets::ClientSize() const { return window_.size(); }

bool MainFormSecurityTargets::SpectrumTimerEnabled() const { return spectrumClock_.Enabled(); }

void MainFormSecurityTargets::SetSpectrumTimerEnabled(bool enabled) { spectrumClock_.SetEnabled(enabled); }

// The spectrum draws on this thread, inside its timer: it is never busy while the tick runs.
void MainFormSecurityTargets::WaitWhileSpectrumBusy() {}

// The reverse of the settings' choice: classic is on exactly when the visualisation is not taken
// from the list.
bool MainFormSecurityTargets::ClassicVisualisation() const { return !settings_.VisualFromList(); }

// Only the zoom moves the panel this way: enlarged, it covers the lists it sits under otherwise.
void MainFormSecurityTargets::SetSpectrumPanelRect(const QRect& rect) {
  // A child widget's geometry is in its parent's coordinates, not the screen's. Raising it
  // afterwards puts it above its siblings.
  spectrumPanel_.setGeometry(rect);
  spectrumPanel_.raise();
}

void MainFormSecurityTargets::ResizeSpectrum(int width, int height) {
  player_.Engine().ResizeSpectrum(width, height);
}

// Uses the engine's ordinary plugin setter; ApplyVisualisationChoice is the call that goes back to
// the user's choice.
void MainFormSecurityTargets::StopVisualisationPlugin() {
  player_.Engine().SetVisualisationPlugin(QString(), 0, 0);
}

// Runs the combo box's change handler directly, so the choice is applied as if it had just been
// made in the dialog.
void MainFormSecurityTargets::ApplyVisualisationChoice() { settings_.visualComboBoxChange(); }

// Takes global screen coordinates; a point inside the window must be mapped before it is passed.
void MainFormSecurityTargets::MoveCursor(const QPoint& screenPosition) { QCursor::setPos(screenPosition); }

void MainFormSecurityTargets::SetQueueAnimate(bool on) { queue_.SetAnimate(on); }

// The cover window is fetched from the factory at each call, not held as a reference like the
// others.
void MainFormSecurityTargets::ParkCoverWindow() { WindowParking::Park(GetFactory()->GetCoverForm()); }

// Runs the shutdown button's own handler, so the tick and a click share one path.
void MainFormSecurityTargets::Shutdown() { window_.shutdownBtnClick(); }

void MainFormSecurityTargets::ShowOverlayMessage(const QString& text) { window_.ShowOverlayMessage(text, 0); }
