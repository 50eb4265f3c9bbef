#pragma once
// Where the pointer is, in the main window's client coordinates. The skinned
// controls ask it on their timer to notice a pointer that left without a move
// over them; tests give their own.

#include <QPoint>

class PointerSource {
 public:
  virtual ~PointerSource() = default;
  virtual QPoint Pointer() const = 0;
};
