#pragma once
// The one way the player reads a file that anyone may have put in its way (the
// data folder, a skin, a library folder): only a regular file is opened for
// reading, never a pipe, device, socket or folder that could block or never
// end, and no more than a cap's worth of bytes is read.

#include <QByteArray>
#include <QString>

namespace RegularFile {

enum class Status {
  Read,        // bytes hold the whole file
  Missing,     // no such file: nothing to refuse
  NotRegular,  // a folder, pipe, device or socket: not opened for reading
  TooLarge,    // over the cap: not read
  Unreadable,  // it exists but could not be opened or read
};

struct Result {
  Status status = Status::Missing;
  QByteArray bytes;
  QString reason;  // for the log line, empty when read

  bool read() const { return status == Status::Read; }
  // Refused or failed: a file that exists and was not read whole, so nothing
  // may be written back over it from what was read.
  bool refused() const { return status != Status::Read && status != Status::Missing; }
};

// Reads path (links followed) when it is a regular file of at most maxBytes.
Result Read(const QString& path, qint64 maxBytes);

// The same checks for a reader that maps the file instead: when the status is
// Read, fd is the file opened for reading (the caller closes it) and size its
// size; bytes stays empty.
Result Open(const QString& path, qint64 maxBytes, int& fd, qint64& size);

// Whether path names a regular file (links followed), asked without opening it.
bool IsRegular(const QString& path);

// "Unable to read <path>: reason", the log line of a refusal.
QString RefusalText(const QString& path, const Result& result);

}  // namespace RegularFile
