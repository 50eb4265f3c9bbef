#pragma once
// Grows every dialog, tool window and menu by the factor the main window scales its lists by, so no
// window shows text smaller than the lists on a large screen. A window is zoomed once, as it is
// first polished (or, made before the lists had their scale, as it first shows): before it is
// mapped, so whatever places it on the screen afterwards sees its grown size. Its size is cut down
// where it would no longer fit its screen. Windows that size themselves to the screen are marked
// to be left as designed. Installed on the application; GUI thread only.

#include <QObject>

class QRect;
class QWidget;
class WindowZoomFactor;

class WindowZoom : public QObject {
 public:
  // The factor outlives this.
  explicit WindowZoom(const WindowZoomFactor& factor);
  ~WindowZoom() override;

  // A window the zoom never touches (the main window, full-screen and self-sizing windows).
  static void LeaveAsDesigned(QWidget* window);
  // Zooms window by factor, its size and places cut to what fits screen; once per window. Returns
  // the factor its text grew by (the whole factor where a layout arranges the window), 1 when the
  // window was left as it is.
  static float Zoom(QWidget* window, float factor, const QRect& screen);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const WindowZoomFactor& factor_;
};
