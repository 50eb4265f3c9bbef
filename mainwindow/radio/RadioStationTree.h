#pragma once
// The station tree of the radio panel: genres at the top level, their stations below, each
// station node holding its playlist path. Built from the shipped and the user's station lists,
// changed by favourites, added and deleted stations, and read back in tree order when the user's
// list is written. Sorted at every level after every change; the chosen node's group opens.

#include <QList>
#include <QString>

#include "mainwindow/RadioStationsFile.h"

class QTreeWidget;
class QTreeWidgetItem;

class RadioStationTree {
 public:
  // The group favourites are written under, whatever the language shows: any section starting
  // "--- " is read back as the favourites.
  static constexpr const char* kFavouritesSection = "--- Your Favorite Radio Stations ---";
  // The data folder's copies of favourite stations' playlists.
  static constexpr const char* kFavouritesFolder = "FavoriteRadioStations";

  // The tree is the main window's; appDir and dataDir are the program and data folders.
  RadioStationTree(QTreeWidget& tree, QString appDir, QString dataDir);

  // The favourites group's title in the current language.
  static QString FavouritesTitle();
  // A station's playlist path as it is opened: shipped paths starting "RadioStations" lie in the
  // program folder.
  QString ResolvedPath(const QString& path) const;
  static QString PathOf(const QTreeWidgetItem* node);
  static bool IsStation(const QTreeWidgetItem* node);

  // Fills the tree from both lists: shipped groups in file order, the user's stations into the
  // shipped group of the same name (letter case ignored) or groups of their own, favourites under
  // their translated title; then sorts, enables and shows it.
  void Build(const QList<RadioStationsFile::Group>& shipped, const QList<RadioStationsFile::Group>& user);
  // Files a station under its genre (made when missing), sorts and selects it.
  QTreeWidgetItem* AddStation(const QString& genre, const QString& station, const QString& path);
  // Copies a station's playlist into the favourites folder and files it in the favourites group.
  // True when the tree changed.
  bool AddToFavourites(QTreeWidgetItem* node);
  // Deletes a station node (and its group when it was the last), and its playlist when that lies
  // in the data folder. True when the tree changed.
  bool Delete(QTreeWidgetItem* node);
  // Every node in tree order, the favourites group under kFavouritesSection, for writing.
  QList<RadioStationsFile::Node> Nodes() const;

 private:
  QTreeWidgetItem* groupNamed(const QString& name, Qt::CaseSensitivity sensitivity) const;
  QTreeWidgetItem* addStationNode(QTreeWidgetItem* group, const QString& station, const QString& path);
  void sort();

  QTreeWidget& tree_;
  QString appDir_;
  QString dataDir_;
};
