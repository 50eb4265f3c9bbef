#pragma once
// Visuals.ini in the data folder: the visualisation plug-ins the operator
// added, each a name and a file path relative to the program folder. Read
// once at the first showing; the built-in renderers are listed after them.

#include <QList>
#include <QString>

#include "settings/VisualisationEntry.h"


namespace VisualisationListFile {

// The entries of the file at path, with their paths under appDir. A missing or
// unreadable file gives none; an entry whose path leaves appDir (through "..")
// is refused with a log line; a "Count" beyond the entries present reads only
// those present.
QList<VisualisationEntry> Read(const QString& path, const QString& appDir);

}  // namespace VisualisationListFile
