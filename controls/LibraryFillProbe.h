#pragma once
// Tells the cover-preloading thread when to hold back: while the playlist
// manager's window is visible and its library view is being filled, the two
// would compete for the disk. The playlist manager window answers it.

class LibraryFillProbe {
 public:
  virtual ~LibraryFillProbe() = default;
  // Window visible and its library fill running. Asked from the cover thread.
  virtual bool IsLibraryFillShowing() const = 0;
};
