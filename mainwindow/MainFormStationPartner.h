#pragma once
// The main window's side of the settings dialog's "Add radio station": the open dialog for a
// station file, the add-station dialog, and the station tree the new station is filed in.

#include "settings/StationAddingPartner.h"

class TMainForm;

class MainFormStationPartner : public StationAddingPartner {
 public:
  explicit MainFormStationPartner(TMainForm& form) : form_(form) {}

  QString PickRadioFile() override;
  bool AskStation(QString& station, QString& genre) override;
  void AddStationNode(const QString& genre, const QString& station, const QString& path) override;

 private:
  TMainForm& form_;
};
