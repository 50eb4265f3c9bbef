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
