#pragma once
// Moving and copying song files the way the player needs it: never onto an
// existing file, and across file systems by copy, verify and remove, so a
// failure at any step leaves the source where it was.

#include <QString>

namespace FileMove {

// 0 on success, else an errno value (EEXIST when the target exists).
int MoveFile(const QString& from, const QString& to);
// Copies without replacing; 0 or an errno value.
int CopyFile(const QString& from, const QString& to);

// Testing seam: the rename step, so a test can make it fail with EXDEV as a
// move to another file system does.
using RenameFn = int (*)(const char* from, const char* to);
void SetRenameForTest(RenameFn rename);

}  // namespace FileMove
