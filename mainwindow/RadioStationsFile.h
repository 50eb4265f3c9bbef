#pragma once
// The radio station lists (RadioStations.ini): one section per group,
// "station=playlist path" below it. The program ships one list in its
// configuration folder; the user's favourites live in the data folder, where
// only playlists the player keeps in its data folder are written and read.

#include <QByteArray>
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

  // "unknown" as a path: a station without a playlist.
  struct Station {
    QString name;
    QString path;
  };
  // A group whose name starts "--- " holds the favourites.
  struct Group {
    QString name;
    bool favourites = false;
    QList<Station> stations;
  };
  // Shipped: the program's list, whose paths may be relative to the program
  // folder. User: the favourites, whose stations count only with a playlist
  // inside the data folder.
  enum class ListKind { Shipped, User };

  // The file's text for nodes; dataDir is the data folder.
  static QByteArray Text(const QList<Node>& nodes, const QString& dataDir);
  // Replaces fileName atomically; on failure the old file stays whole.
  static bool Write(const QString& fileName, const QList<Node>& nodes, const QString& dataDir);

  // Groups in file order, stations in line order; paths as written. A missing
  // file gives no groups quietly; a refused one (too large, not a regular
  // file, unreadable) gives none with a log line.
  static QList<Group> Read(const QString& fileName, ListKind kind, const QString& dataDir);
  // The same over the file's bytes; fileName only names the file in log lines,
  // which name every line skipped.
  static QList<Group> Parse(const QByteArray& bytes, const QString& fileName, ListKind kind,
                            const QString& dataDir);
};
