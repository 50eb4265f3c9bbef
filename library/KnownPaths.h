#pragma once
// The files of the songs a library knows, grouped by folder, for a refresh:
// each file the walk finds is taken off its folder's group, and what is left
// at the end was not found. The walk asks folder after folder, so a folder is
// looked up once for all its files and a file costs a search among its own
// folder's names, not a hash of its whole path. Paths are compared exactly.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

#include "core/TSong.h"

class KnownPaths {
 public:
  // songs: the library's songs that have a file. Their names are read here,
  // which may be on any thread (a song's texts are safe to read from one), by
  // threads threads, each taking a share of the songs.
  explicit KnownPaths(const std::vector<TSongPtr>& songs, int threads = 1);

  // Takes folder + name off the known files; false when it is not among them
  // (a new file). folder ends with "/".
  bool Take(const QString& folder, const QString& name);
  // The known files not taken, in no particular order.
  QStringList Remaining() const;

 private:
  struct Name {
    QStringView name;
    bool taken = false;
  };
  struct Group {
    std::vector<Name> names;
    bool sorted = false;
  };

  // The share of the songs one thread read.
  struct Part {
    QStringList paths;  // the texts the views below point into
    QHash<QStringView, Group> groups;
  };
  static void read(const TSongPtr* songs, size_t count, Part& part);

  std::vector<Part> parts_;
  QString lastFolder_;
  std::vector<Group*> lastGroups_;  // of lastFolder_, those parts that hold known files of it
  bool haveLast_ = false;
};
