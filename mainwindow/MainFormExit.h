#pragma once
// The steps of the main window's orderly shutdown: the queue, the video, the window's state, the
// user's station list and the window placement saved, and a restart carried out when asked.

#include "mainwindow/MainFormSteps.h"

class MainFormExit : public MainFormSteps {
 public:
  using MainFormSteps::MainFormSteps;

  void SaveQueueAtExit();
  void StopVideoAtExit();
  void SaveStateAtExit();
  void SaveRadioStations();
  bool SecondaryMonitorResChanged() const;
  void SaveWindowPlacement();
  void RestartIfAsked();
  // The main queue's scanner stopped and its window links dropped.
  void StopQueue();
};
