#pragma once
// Where the two cover windows go when the screen is set up again: the browse
// cover and the now-playing cover, each at its scaled design rectangle.

#include <QRect>

class CoverWindowPlacement {
 public:
  virtual ~CoverWindowPlacement() = default;
  // Bounds in client coordinates; a parked window stays parked.
  virtual void PlaceCoverWindows(const QRect& largeCover, const QRect& smallCover) = 0;
};
