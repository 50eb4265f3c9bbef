#pragma once
// The main window's side of the shutdown and sleep commands: its exit lock,
// its boxes, its hint bubble and the overlay.

#include "mainwindow/power/PowerCommandTargets.h"

class TMainForm;

class MainFormPowerTargets : public PowerCommandTargets {
 public:
  explicit MainFormPowerTargets(TMainForm& form) : form_(form) {}

  bool ExitAllowed() override;
  int Ask(const QString& text) override;
  void ShowHint(const QString& title, const QString& text, const QString& image, int ms) override;
  QString Translate(const QString& text) override;
  void ShowOverlayMessage(const QString& text) override;

 private:
  TMainForm& form_;
};
