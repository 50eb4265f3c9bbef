#pragma once
// Where the window zoom reads the factor the main window scales its lists by.

class WindowZoomFactor {
 public:
  virtual ~WindowZoomFactor() = default;
  // The lists' scale on the screen; 1 or less leaves windows as they are.
  virtual float ZoomFactor() const = 0;
};
