#pragma once

#include <QString>

// Writes the whole in-memory log to DATADIR/fileName. Creating the file may
// throw std::runtime_error to the caller; a failure while writing is shown to
// the user (or printed when no window can be shown) and the file is closed.
void DispatchLog(const QString& fileName);
