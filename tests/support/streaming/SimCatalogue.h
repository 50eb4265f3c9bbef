#pragma once
// What the simulated streaming service knows: its users, tracks, top lists
// and the playlist tree a new user starts with. Built in code by a test, or
// read from a small tab-separated text file:
//   user     <name> <password>
//   track    <id> <title> <artist> <album> <year> <index> <duration ms> <popularity> <available 0|1> <cover
//   hex> toplist  <region> <id,id,...> playlist <name> <id,id,...> folder   <name> end

#include <QByteArray>
#include <QString>
#include <vector>

struct SimTrackEntry {
  QByteArray id;
  QByteArray title;
  QByteArray artist;
  QByteArray album;
  int year = 0;
  int index = 0;
  int durationMs = 0;
  int popularity = 0;
  bool available = true;
  QByteArray cover;
};

struct SimUser {
  QByteArray name;
  QByteArray password;
};

struct SimTopList {
  int region = 0;
  std::vector<QByteArray> trackIds;
};

// One entry of a playlist container, in the service's entry types.
struct SimContainerEntry {
  int type = 0;  // 0 playlist, 1 folder start, 2 folder end
  QByteArray name;
  std::vector<QByteArray> trackIds;
};

struct SimCatalogue {
  std::vector<SimUser> users;
  std::vector<SimTrackEntry> tracks;
  std::vector<SimTopList> topLists;
  std::vector<SimContainerEntry> container;

  // Lines it does not understand are skipped.
  static SimCatalogue Parse(const QByteArray& text);
  // A catalogue file is a few hundred lines; a larger one is not read.
  static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

  // Only a regular file of at most kMaxFileBytes; any other gives an empty
  // catalogue, without waiting on a FIFO or reading a device.
  static SimCatalogue ReadFile(const QString& path);
  QByteArray ToText() const;
  int TrackIndexOf(const QByteArray& id) const;
};
