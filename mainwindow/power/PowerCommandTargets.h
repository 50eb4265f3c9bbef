#pragma once
// What the shutdown and sleep commands ask and show: the exit password, the
// confirmation box, the hint and overlay messages and the translations. The
// main window implements it; tests use a recorder.

#include <QString>

class PowerCommandTargets {
 public:
  // Ask's answer for the Yes button (the message box's own code).
  static constexpr int kYes = 6;

  virtual ~PowerCommandTargets() = default;

  // Asks the exit password when that lock is on; true when the player may close.
  virtual bool ExitAllowed() = 0;
  // A Yes/No box with the confirmation icon, text already translated; returns
  // the pressed button (kYes, 7 for No, 0 when no box could be shown).
  virtual int Ask(const QString& text) = 0;
  // The hint window with its title, text, picture name and showing time.
  virtual void ShowHint(const QString& title, const QString& text, const QString& image, int ms) = 0;
  virtual QString Translate(const QString& text) = 0;
  // The overlay message without a closing time of its own.
  virtual void ShowOverlayMessage(const QString& text) = 0;
};
