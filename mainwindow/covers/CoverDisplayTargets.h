#pragma once
// What the cover display needs of the main window, its cover windows and the
// cover cache. The main window implements it; tests use a recorder.

#include <QImage>
#include <QRect>
#include <optional>

#include "core/TSong.h"
#include "mainwindow/covers/CoverWindowKind.h"

class CoverDisplayTargets {
 public:
  virtual ~CoverDisplayTargets() = default;

  virtual bool MainWindowVisible() const = 0;
  // The song's own cover at its own size, taken under the cover cache's lock;
  // a null image when the song has none.
  virtual QImage CoverOf(const TSongPtr& song) = 0;
  virtual void ShowPicture(CoverWindowKind window, const QImage& picture) = 0;
  virtual bool PlayingVideo() const = 0;
  virtual bool RadioPanelVisible() const = 0;
  // The second monitor's place on the desktop, when there is one.
  virtual std::optional<QRect> SecondaryMonitor() const = 0;
  // The skin's large cover rectangle on the desktop, measured from the main
  // window's client area.
  virtual QRect LargeCoverOnScreen() const = 0;
  virtual void Place(CoverWindowKind window, const QRect& place) = 0;
  virtual void Park(CoverWindowKind window) = 0;
};
