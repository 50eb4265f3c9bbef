#pragma once
// The main window's side of the 60 ms display tick: the playback's song lock,
// the window's display-busy flag and its karaoke window.

#include "mainwindow/SpectrumTickSteps.h"

class TMainForm;

class MainFormSpectrumSteps : public SpectrumTickSteps {
 public:
  explicit MainFormSpectrumSteps(TMainForm& form) : form_(form) {}

  std::recursive_mutex& SongLock() override;
  bool SpectrumBusy() const override;
  void SetSpectrumBusy(bool busy) override;
  bool PlayingKaraoke() override;
  void RenderKaraoke() override;

 private:
  TMainForm& form_;
};
