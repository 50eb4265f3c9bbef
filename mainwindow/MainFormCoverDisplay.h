#pragma once
// The main window, its two cover windows and the cover cache as the cover
// display sees them.

#include "mainwindow/covers/CoverDisplayTargets.h"

class TMainForm;

class MainFormCoverDisplay : public CoverDisplayTargets {
 public:
  explicit MainFormCoverDisplay(TMainForm& form) : form_(form) {}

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
  TMainForm& form_;
};
