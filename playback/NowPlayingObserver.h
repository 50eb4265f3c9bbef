#pragma once
// Told whenever the current song changes: a song starts, or none plays any more.

class NowPlayingObserver {
 public:
  virtual ~NowPlayingObserver() = default;

  // On the GUI thread, after the change.
  virtual void NowPlayingChanged() = 0;
};
