#pragma once
// Held while the display is rebuilt (a skin load) or painted by the display
// tick, so neither runs inside the other. The main window implements it.
// GUI thread only.

class DisplayBusyFlag {
 public:
  virtual ~DisplayBusyFlag() = default;

  virtual bool SpectrumBusy() const = 0;
  virtual void SetSpectrumBusy(bool busy) = 0;
};
