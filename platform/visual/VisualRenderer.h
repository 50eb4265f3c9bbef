#pragma once
// One visual: a built-in renderer or a loaded plug-in. VisualLibrary owns each and calls it
// under its own lock, one call at a time.

#include <QImage>

#include "platform/visual/VisualSound.h"

class VisualRenderer {
 public:
  virtual ~VisualRenderer() = default;

  // Frames after this are width x height (both at least 1).
  virtual void resize(int width, int height) = 0;
  // Draws one whole frame into target: Format_ARGB32 of the size last given.
  virtual void draw(const VisualSound& sound, QImage& target) = 0;
};
