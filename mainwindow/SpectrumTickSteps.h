#pragma once
// What the 60 ms display tick works with: the song lock, the display-busy flag
// the skin reload and the shutdown also hold, and the karaoke graphics. The
// main window gives them through an adapter; a test through a recorder.

#include <mutex>

class SpectrumTickSteps {
 public:
  virtual ~SpectrumTickSteps() = default;

  // Held for the whole tick, so the current song cannot change in a frame.
  virtual std::recursive_mutex& SongLock() = 0;
  virtual bool SpectrumBusy() const = 0;
  virtual void SetSpectrumBusy(bool busy) = 0;
  // The current song has CD+G graphics beside it.
  virtual bool PlayingKaraoke() = 0;
  // The karaoke window draws its graphics up to the main channel's position.
  virtual void RenderKaraoke() = 0;
};
