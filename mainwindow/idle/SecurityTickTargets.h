#pragma once
// What the two-second tick watches and acts on: the main window, its
// visualisation panel, the screensaver, the cover window, the overlay and the
// shutdown command. The main window implements it; tests use a recorder.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class SecurityTickTargets {
 public:
  virtual ~SecurityTickTargets() = default;

  virtual bool WindowVisible() const = 0;
  virtual bool ScreensaverOptionOn() const = 0;
  virtual bool ZoomOptionOn() const = 0;
  virtual bool CoverHidingOptionOn() const = 0;

  // The screensaver window; ShowScreenSaver returns when the window has closed.
  virtual bool ScreenSaverVisible() const = 0;
  virtual void ShowScreenSaver() = 0;
  // The last focused control gets the focus back when the window shows.
  virtual void FocusBack() = 0;

  // A song was started and not yet handed over; the current song is a video.
  virtual bool SongPlaying() const = 0;
  virtual bool PlayingVideo() const = 0;
  virtual QSize ClientSize() const = 0;
  virtual bool SpectrumTimerEnabled() const = 0;
  virtual void SetSpectrumTimerEnabled(bool enabled) = 0;
  // Returns once the spectrum is not drawing, letting events run meanwhile.
  virtual void WaitWhileSpectrumBusy() = 0;
  // The settings dialog shows the built-in spectrum ("Classic"), not a plug-in.
  virtual bool ClassicVisualisation() const = 0;
  virtual void SetSpectrumPanelRect(const QRect& rect) = 0;
  virtual void ResizeSpectrum(int width, int height) = 0;
  // Stops and frees a running visualisation plug-in; may throw.
  virtual void StopVisualisationPlugin() = 0;
  // Applies the settings dialog's visualisation choice again; may throw.
  virtual void ApplyVisualisationChoice() = 0;
  virtual void MoveCursor(const QPoint& screenPosition) = 0;
  virtual void SetQueueAnimate(bool on) = 0;

  // Moves the large cover window off the screen.
  virtual void ParkCoverWindow() = 0;

  // The shutdown command (asks the exit password when that lock is on);
  // may show a modal prompt.
  virtual void Shutdown() = 0;
  // The overlay message without a closing time of its own.
  virtual void ShowOverlayMessage(const QString& text) = 0;
};
