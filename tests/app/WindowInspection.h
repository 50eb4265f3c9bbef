#pragma once
// What a guest at a touch screen needs of every window the player opens: the window wholly on the
// screen, a control that closes it by touch, and no text smaller than the lists' smallest font.
// Each check answers with the faults it found, in words and figures.

#include <QRect>
#include <QStringList>

class QWidget;

namespace WindowInspection {

// The frame outside the screen, as "frame x,y wxh outside screen wxh".
QStringList OutsideScreen(const QRect& frame, const QRect& screen);

// Visible widgets under root that show text in a font under minPixels, with their sizes.
QStringList SmallTexts(QWidget* root, int minPixels);

// The visible, enabled control under root whose caption or name says it closes, cancels or
// leaves; null when there is none.
QWidget* TouchCloseControl(QWidget* root);

// What a finger on the control's middle would touch instead of it (another window stacked over
// it), described; empty when the finger reaches the control.
QString CoveredBy(QWidget* control);

// Taps the control as a finger does (press and release over it).
void Tap(QWidget* control);

// A short name for a widget in a fault: class, object name and caption.
QString Describe(const QWidget* widget);

}  // namespace WindowInspection
