#pragma once
// Where the pointer is, in the main window's client coordinates. The skinned
// controls ask it on their timer to notice a pointer that left without a move
// over them; tests give their own.

#include <QPoint>
#include <functional>

class QWidget;

using PointerSource = std::function<QPoint()>;

// The real pointer, mapped into the client area of control's top-level window.
PointerSource MainWindowPointer(const QWidget* control);
