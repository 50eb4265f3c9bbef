#pragma once
// The one way the player saves a file it owns: the bytes go to a temporary
// file beside the target, every write, the sync and the close are checked,
// and only a complete file is renamed over the old one. On any failure (a
// full disk, a file size limit, a read-only folder) the old file stays as it
// was, the temporary file is removed, and the reason is handed back for the
// caller's log line. Every failure is also named on standard error, as the
// log that tells of it may be the next file that cannot be saved.

#include <QByteArray>
#include <QString>

namespace SavedFile {

// The mode argument's default: an existing file keeps its permission bits,
// a fresh one gets 0644.
inline constexpr unsigned kKeepMode = ~0u;

// True once path holds exactly bytes. reason (when given) says why not. A mode
// other than kKeepMode becomes the file's permission bits (a private file).
bool Save(const QString& path, const QByteArray& bytes, QString* reason = nullptr, unsigned mode = kKeepMode);

// "The Qorvane: <path> was not saved: <reason>" on standard error: for a
// writer of its own that keeps the same promise.
void SayNotSaved(const QString& path, const QString& reason);

// The caller's log line for a failed save: "Unable to save <file>: <reason>".
QString FailureText(const QString& path, const QString& reason);

// Test seam: while set, a save fails after writing this many bytes of the
// temporary file, as a full disk would. Negative turns it off.
void FailAfterBytesForTest(qint64 bytes);

}  // namespace SavedFile
