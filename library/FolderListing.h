#pragma once
// One folder's entries as the file system names them, for the folder scan.
// Names arrive as bytes: one that is not valid UTF-8 cannot be named by the
// library and is reported instead of being turned into a wrong path. Links
// are followed to find what an entry really is; nothing is ever opened but
// the folder itself. A folder below one just listed is opened by its name in
// it, and its identity comes from its own descriptor: a walk costs what the
// bare listing of the tree costs.

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

class DirectoryReader;

class FolderListing {
 public:
  enum class Kind { Folder, RegularFile, Other, Dangling };
  // name lies in the listing's own text: valid while the listing lives
  // (moving it keeps it).
  struct Entry {
    QStringView name;
    Kind kind = Kind::Other;
  };

  FolderListing();
  ~FolderListing();
  FolderListing(FolderListing&&) noexcept;
  FolderListing& operator=(FolderListing&&) noexcept;

  // Lists folder (with or without a trailing "/"). False, with Error() set,
  // when it cannot be opened or read to its end: then nothing is known of it.
  bool List(const QString& folder);
  // Lists the entry name of parent, which is still open; path names it for
  // the log.
  bool ListIn(const FolderListing& parent, QStringView name);
  // Lets go of the folder: no folder below it can be listed through it any
  // more. The entries stay.
  void Release();

  // Of the listed folder itself, so that a walk can tell a folder it has
  // seen already, whatever link led to it.
  dev_t Device() const { return device_; }
  ino_t Inode() const { return inode_; }

  // Entries with UTF-8 names, sorted by name; "." and ".." left out.
  const std::vector<Entry>& Entries() const { return entries_; }
  // Names that are not valid UTF-8, as their bytes.
  const std::vector<QByteArray>& BadNames() const { return badNames_; }
  const QString& Error() const { return error_; }

  // bytes readable in a log line: printable ASCII as it is, every other byte
  // as \xHH.
  static QString Escaped(const QByteArray& bytes);

 private:
  bool readAll();

  std::unique_ptr<DirectoryReader> reader_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  // The entries' names one after another: a folder costs one allocation for
  // them, not one a name.
  QString names_;
  std::vector<Entry> entries_;
  std::vector<QByteArray> badNames_;
  QString error_;
};
