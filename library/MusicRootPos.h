#pragma once
// The one rule for "which library root holds this path", used by the import,
// the scans, the moves and everyone else: the first root R (in list order) for
// which the path starts with R + "/". A plain substring test would let the root
// /music claim /music2/x.mp3 or cut a relative path at the wrong place.

#include <QString>
#include <QStringList>

// Index of the root in rootPaths that holds path, -1 when none does.
int GetMusicRootPos(const QString& path, const QStringList& rootPaths);

// True when root (a folder without trailing "/") holds path.
bool RootHoldsPath(const QString& root, const QString& path);

// The part of path after its root folder, starting with "/" ("" when root does not hold it).
QString PathWithinRoot(const QString& root, const QString& path);
