#pragma once
// The player's small windows (covers, karaoke) are made once and never
// closed: parked off-screen at the left is their hidden state. A parked
// window records it and is also hidden, since a window manager may pull a
// window at -6000 back onto the screen.

#include <QRect>

class QWidget;

namespace WindowParking {

void Park(QWidget* window);
// Takes the window out of the park to the place, shown.
void Place(QWidget* window, const QRect& place);
bool IsParked(const QWidget* window);

}  // namespace WindowParking
