#pragma once
// The main window, its two cover windows and the cover cache as the cover
// display sees them. Made before the playback, which it reaches through the
// window only when a cover is shown.

#include "mainwindow/covers/CoverDisplayTargets.h"

class QWidget;
class TMainForm;

class MainFormCoverDisplay : public CoverDisplayTargets {
 public:
  // Both outlive this.
  MainFormCoverDisplay(TMainForm& window, QWidget& radioPanel) : window_(window), radioPanel_(radioPanel) {}

  bool MainWindowVisible() const override;
  QImage CoverOf(const TSongPtr& song) override;
  void ShowPicture(CoverWindowKind window, const QImage& picture) override;
  bool PlayingVideo() const override;
  bool RadioPanelVisible() const override;
  std::optional<QRect> SecondaryMonitor() const override;
  QRect LargeCoverOnScreen() const override;
  void Place(CoverWindowKind window, const QRect& place) override;
  void Park(CoverWindowKind window) override;

 private:
  TMainForm& window_;
  QWidget& radioPanel_;
};
