#pragma once
// The steps of the one-second tick, in the order the tick runs them. The main
// window gives them through an adapter; a test through a recorder.

class TickSteps {
 public:
  virtual ~TickSteps() = default;

  virtual void SetTimerEnabled(bool enabled) = 0;
  virtual void CheckLibraryFocus() = 0;
  virtual void CheckScreenSize() = 0;
  virtual void UpdateTrayAnimation() = 0;
  // Each returns false to end the tick.
  virtual bool CheckImportState() = 0;
  virtual bool CheckVideoState() = 0;
  virtual bool HandleRadioTick() = 0;
  // The import still runs or the first showing has not finished: only the
  // countdown runs.
  virtual bool OnlyCountdown() = 0;
  virtual void CountdownTick() = 0;
  // Overlap, a song to play at once and the next song.
  virtual void PlaySteps() = 0;
};
