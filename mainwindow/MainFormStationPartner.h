#pragma once
// The main window's side of the settings dialog's "Add radio station": the open dialog for a
// station file, the add-station dialog, and the station tree the new station is filed in.

#include "settings/StationAddingPartner.h"

class QWidget;
class RadioStationTree;

class MainFormStationPartner : public StationAddingPartner {
 public:
  // All outlive this. stationsChanged is raised when a station is added, so the
  // user's list is written at exit; the window parents the file dialog.
  MainFormStationPartner(QWidget& window, RadioStationTree& stations, bool& stationsChanged)
      : window_(window), stations_(stations), stationsChanged_(stationsChanged) {}

  QString PickRadioFile() override;
  bool AskStation(QString& station, QString& genre) override;
  void AddStationNode(const QString& genre, const QString& station, const QString& path) override;

 private:
  QWidget& window_;
  RadioStationTree& stations_;
  bool& stationsChanged_;
};
