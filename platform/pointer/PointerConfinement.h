#pragma once
// Keeps the mouse pointer inside a rectangle of the screen (a kiosk's window),
// with XFixes pointer barriers where the display server is X11. Elsewhere
// (Wayland, the offscreen platform) a confinement is logged and not done.
// GUI thread only. The virtual members let a test stand in for the display.

#include <QRect>

class PointerConfinement {
 public:
  PointerConfinement() = default;
  virtual ~PointerConfinement();
  PointerConfinement(const PointerConfinement&) = delete;
  PointerConfinement& operator=(const PointerConfinement&) = delete;

  // Replaces any earlier confinement; false when the display cannot confine.
  virtual bool Confine(const QRect& bounds);
  virtual void Release();
  bool IsConfined() const { return confined_; }

 private:
  bool confined_ = false;
  // The four barriers around the rectangle (X11 ids; 0 for none).
  unsigned long barriers_[4] = {0, 0, 0, 0};
};
