#pragma once
// The files of the songs a library knows, for a refresh: each file the walk
// finds is taken off them, and what is left at the end was not found. A file
// is looked up by the hash of its path's UTF-8 and compared with the song's
// own stored bytes, so no song's name is made into text unless it is left
// over. The walk asks folder after folder: a folder is encoded once for all
// its files, and its files are looked up together, so that the misses of the
// memory of the songs, scattered over the heap, overlap. Paths are compared
// exactly.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>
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
  // The same for every name of one folder: known[i] tells of names[i].
  void TakeAll(const QString& folder, std::span<const QStringView> names, std::vector<char>& known);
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
  // A large one is zeroed (all empty) on the system's large pages: a fresh
  // table of a large library costs a few page faults, not one per 4 KB.
  class Table {
   public:
    Table() = default;
    ~Table();
    Table(Table&& other) noexcept;
    Table& operator=(Table&&) = delete;
    void Make(size_t size);
    size_t Size() const { return size_; }
    Slot& operator[](size_t at) { return slots_[at]; }
    const Slot& operator[](size_t at) const { return slots_[at]; }

   private:
    std::vector<Slot> small_;
    Slot* slots_ = nullptr;  // small_'s, or a block of its own
    size_t size_ = 0;
    bool ownBlock_ = false;
  };
  // Fills table with the songs of hashes whose hash falls in it.
  void fill(size_t table, const std::vector<size_t>& hashes);
  void encodeFolder(const QString& folder);
  const Slot* home(size_t hash) const;
  // Takes the known file of path and hash off; false when there is none.
  bool take(QByteArrayView path, size_t hash);

  std::vector<TSongPtr> songs_;
  std::vector<char> taken_;
  std::vector<Table> tables_;
  QString lastFolder_;
  bool haveLast_ = false;
  // lastFolder_'s UTF-8, then the name asked: one buffer for the whole walk.
  QByteArray path_;
  qsizetype folderBytes_ = 0;
  // A folder's paths asked together, one after another, and where each ends.
  QByteArray paths_;
  std::vector<qsizetype> ends_;
  std::vector<size_t> hashes_;
};
