#pragma once
// The steps of the main window's orderly shutdown: the queue, the video, the window's state, the
// user's station list and the window placement saved, and a restart carried out when asked.

#include <QList>
#include <QStringList>
#include <Qt>

#include "core/TSong.h"

struct DisplayModeSnapshot;
class Jukebox;
class QAction;
class QWidget;
class TMainForm;
struct MainFormParts;
namespace Ui {
class TMainForm;
}

class MainFormExit {
 public:
  MainFormExit(TMainForm& window, Ui::TMainForm& ui, MainFormParts& parts, ::Jukebox& jukebox)
      : window_(&window), ui_(&ui), parts_(&parts), jukebox_(jukebox) {}

  void SaveQueueAtExit();
  void StopVideoAtExit();
  void SaveStateAtExit();
  void SaveRadioStations();
  bool SecondaryMonitorResChanged() const;
  void SaveWindowPlacement();
  void RestartIfAsked();

  void StopQueue();

 private:
  TMainForm* const window_;
  Ui::TMainForm* const ui_;
  MainFormParts* const parts_;
  ::Jukebox& jukebox_;
};
