#pragma once
// File helpers several parts share.

#include <QString>

// Copies a file or a whole folder without asking anything: a folder's contents
// are merged into target (created as needed), a file goes to target, or into
// target when that is an existing folder; existing files are replaced. True
// when everything was copied.
bool CopyFileSilently(const QString& source, const QString& target);

// The size of the file in bytes; 0 when there is no such file.
qint64 FileSizeOf(const QString& path);

// What makes a name typed by the operator unfit to be a file name of its own
// in one of our folders (a playlist, a language file): it could reach another
// folder, hide the file, or carry characters no file name should.
enum class FileNameFault {
  None,
  Empty,
  PathPart,          // "/", "\" or ".."
  ControlCharacter,  // a tab, a line break, ...
  LeadingDot,        // a hidden file
};

// The first fault of the name, None when it may be used as it is.
FileNameFault FindFileNameFault(const QString& name);
inline bool IsSafeFileName(const QString& name) { return FindFileNameFault(name) == FileNameFault::None; }
