#pragma once
// The main window's side of the settings dialog's "Add radio station" command: the open dialog
// for a station file, the naming dialog, and the station tree that files the new station.

#include <QString>

class StationAddingPartner {
 public:
  virtual ~StationAddingPartner() = default;
  // The station file the operator chose, "" when cancelled.
  virtual QString PickRadioFile() = 0;
  // The naming dialog, shown with the offered station and an empty genre; false unless it closed
  // with OK, when station and genre hold the edits' texts.
  virtual bool AskStation(QString& station, QString& genre) = 0;
  // Files the station (its copied playlist) under its genre in the station tree, sorted and
  // selected, and notes that the station list changed.
  virtual void AddStationNode(const QString& genre, const QString& station, const QString& path) = 0;
};
