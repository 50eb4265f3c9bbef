#pragma once

#include <QString>

// Copies one default file or folder from APPDIR/configuration into DATADIR.
// Without force an existing copy in the data folder is kept. A folder is
// copied with its contents, replacing files that exist. Reports only through
// the log.
void CopyConfigurationFile(const QString& name, bool isDirectory, bool force);
