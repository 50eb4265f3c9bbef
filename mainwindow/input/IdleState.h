#pragma once
// How long the guests have left the player alone: the counters of the
// two-second tick and the pointer position the input handlers compare. The
// main window owns one; the key and pointer handlers reset it, the tick counts
// and acts on it. GUI thread only.

#include <QPoint>

struct IdleState {
  // Ticks without input while the screensaver option is on.
  int screensaverTicks = 0;
  // Ticks without input while the zoom option is on and an audio song plays.
  int zoomTicks = 0;
  // Ticks without pointer movement while the cover-hiding option is on.
  int coverTicks = 0;
  // The visualisation panel is enlarged.
  bool zoomed = false;
  // The last pointer position the mouse-move handler saw, in its sender's coordinates.
  QPoint lastPointer{0, 0};
};
