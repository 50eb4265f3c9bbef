#pragma once
// Where the program's own files and the user's data live.

#include <QString>

// The program folder: QORVANE_APP_DIR when set, else the executable's
// folder; trailing "/", "." and blanks are cut off one at a time.
QString ProgramFolder(const QString& executableFolder);
// The data folder: QORVANE_DATA_DIR when set, else "$XDG_DATA_HOME/The Qorvane"
// (default "~/.local/share/The Qorvane"). Not created here. Always absolute: a
// relative QORVANE_DATA_DIR is taken from the folder the program started in.
QString DataFolder();
// Cuts trailing "/", "." and blank characters until none is last.
QString TrimFolderEnd(QString folder);
