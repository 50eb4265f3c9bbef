#pragma once
// The main window's side of the shutdown and sleep commands: its exit lock,
// its boxes, its hint bubble and the overlay.

#include "mainwindow/power/PowerCommandTargets.h"

class AccessPasswords;
class WindowMessages;

class MainFormPowerTargets : public PowerCommandTargets {
 public:
  // Both outlive this.
  MainFormPowerTargets(AccessPasswords& passwords, WindowMessages& messages)
      : passwords_(passwords), messages_(messages) {}

  bool ExitAllowed() override;
  int Ask(const QString& text) override;
  void ShowHint(const QString& title, const QString& text, const QString& image, int ms) override;
  QString Translate(const QString& text) override;
  void ShowOverlayMessage(const QString& text) override;

 private:
  AccessPasswords& passwords_;
  WindowMessages& messages_;
};
