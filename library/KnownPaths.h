#pragma once
// The files of the songs a library knows, for a refresh: each file the walk
// finds is taken off them, and what is left at the end was not found. A file
// is looked up by the hash of its path's UTF-8 and compared with the song's
// own stored bytes, so no song's name is made into text unless it is left
// over. The walk asks folder after folder: a folder is encoded once for all
// its files. Paths are compared exactly.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

#include "core/TSong.h"

class KnownPaths {
 public:
  // songs: the library's songs that have a file. Their names are hashed here,
  // which may be on any thread (a song's texts are safe to read from one), by
  // threads threads, each taking a share of the songs. What a share throws
  // (out of memory) is thrown here once every share has ended.
  explicit KnownPaths(std::vector<TSongPtr> songs, int threads = 1);

  // Takes folder + name off the known files; false when it is not among them
  // (a new file). folder ends with "/".
  bool Take(const QString& folder, QStringView name);
  // The known files not taken, in the order of the songs given.
  QStringList Remaining() const;

 private:
  // The song is held here as well as by index: a probe that finds its hash
  // goes straight to it.
  struct Slot {
    size_t hash = 0;
    const TSong* song = nullptr;  // none: an empty slot
    quint32 index = 0;
  };
  // The songs whose hash falls here, in an open table: a file costs one probe
  // and, for a hash that matches, one comparison of bytes.
  using Table = std::vector<Slot>;
  // Fills table with the songs of hashes whose hash falls in it.
  void fill(size_t table, const std::vector<size_t>& hashes);

  std::vector<TSongPtr> songs_;
  std::vector<char> taken_;
  std::vector<Table> tables_;
  QString lastFolder_;
  bool haveLast_ = false;
  // lastFolder_'s UTF-8, then the name asked: one buffer for the whole walk.
  QByteArray path_;
  qsizetype folderBytes_ = 0;
};
