#pragma once

#include <QString>

// Writes the whole in-memory log to DATADIR/fileName through a temporary file,
// so a full disk keeps the previous log whole. A failed save is logged and
// thrown to the caller as std::runtime_error ("Unable to save <file>: reason"),
// who shows it to the user (or prints it when no window can be shown).
void DispatchLog(const QString& fileName);
