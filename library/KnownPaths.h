#pragma once
// The files of the songs a library knows, grouped by folder, for a refresh:
// each file the walk finds is taken off its folder's group, and what is left
// at the end was not found. The walk asks folder after folder, so a folder is
// looked up once for all its files and a file costs a search among its own
// folder's names, not a hash of its whole path. Paths are compared exactly.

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
  bool Take(const QString& folder, QStringView name);
  // The known files not taken, in no particular order.
  QStringList Remaining() const;

 private:
  struct File {
    size_t folderHash = 0;
    const QChar* path = nullptr;  // in its share's text
    quint32 folderSize = 0;       // with its "/"
    quint32 nameSize = 0;
    bool taken = false;

    QStringView Folder() const { return {path, qsizetype(folderSize)}; }
    QStringView Name() const { return {path + folderSize, qsizetype(nameSize)}; }
  };
  using Files = std::vector<File>;

  // One thread's share of the songs: their paths one after another in one
  // text (100,000 small strings would cost as much to free as to make), and
  // their files dealt out by folder hash, one pile per bucket.
  struct Share {
    QString text;
    std::vector<Files> piles;
  };
  static void read(const TSongPtr* songs, size_t count, size_t buckets, Share& share);
  // The files of the folders of one folder hash: files[from, to).
  struct Folder {
    size_t hash = 0;
    quint32 from = 0;
    quint32 to = 0;  // 0: an empty slot
  };
  // The files whose folder hash falls here, by folder hash and name, and
  // their folder hashes in an open table: a folder costs one probe, not a
  // search through the bucket's files.
  struct Bucket {
    Files files;
    std::vector<Folder> folders;
  };
  // Gathers bucket of every share.
  void gather(size_t bucket);

  std::vector<Share> shares_;
  std::vector<Bucket> buckets_;
  QString lastFolder_;
  File* first_ = nullptr;  // the files of lastFolder_'s hash, by name
  File* last_ = nullptr;
  bool haveLast_ = false;
};
