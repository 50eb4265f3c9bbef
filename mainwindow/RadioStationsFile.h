#pragma once
// The favourite stations file (RadioStations.ini): one section per group,
// "station=playlist path" below it. Only playlists the player keeps in its
// data folder are written; the rest cannot be read back.

#include <QList>
#include <QString>

class RadioStationsFile {
 public:
  // A node of the station tree in index order: level 0 is a group.
  struct Node {
    int level = 0;
    QString caption;
    QString path;
  };

  // The file's text for nodes; dataDir is the data folder.
  static QByteArray Text(const QList<Node>& nodes, const QString& dataDir);
  // Replaces fileName atomically; on failure the old file stays whole.
  static bool Write(const QString& fileName, const QList<Node>& nodes, const QString& dataDir);
};
