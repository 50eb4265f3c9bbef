#pragma once
// One folder's entries as the file system names them, for the folder scan.
// Names arrive as bytes: one that is not valid UTF-8 cannot be named by the
// library and is reported instead of being turned into a wrong path. Links
// are followed to find what an entry really is; nothing is ever opened but
// the folder itself.

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <vector>

class FolderListing {
 public:
  enum class Kind { Folder, RegularFile, Other, Dangling };
  struct Entry {
    QString name;
    Kind kind = Kind::Other;
    // Of the folder an entry leads to (links followed), so a walk can tell
    // a folder it has seen already.
    dev_t device = 0;
    ino_t inode = 0;
  };

  // Lists folder (with or without a trailing "/"). False, with Error() set,
  // when it cannot be opened or read to its end: then nothing is known of it.
  bool List(const QString& folder);

  // Entries with UTF-8 names, sorted by name; "." and ".." left out.
  const std::vector<Entry>& Entries() const { return entries_; }
  // Names that are not valid UTF-8, as their bytes.
  const std::vector<QByteArray>& BadNames() const { return badNames_; }
  const QString& Error() const { return error_; }

  // bytes readable in a log line: printable ASCII as it is, every other byte
  // as \xHH.
  static QString Escaped(const QByteArray& bytes);

 private:
  std::vector<Entry> entries_;
  std::vector<QByteArray> badNames_;
  QString error_;
};
