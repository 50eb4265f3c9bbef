#pragma once
// Copies song files into one folder, in list order, on the calling thread.
// A file is written under a temporary name beside its place and renamed once
// whole, so the folder never holds half a song; a name the folder already
// has is kept and not copied again. A source that is gone or is no regular
// file (a pipe would block the copy for ever), and a name the device does not
// take, are logged and passed over; a failed write or rename ends the copy
// with its reason.

#include <QString>
#include <QStringList>
#include <atomic>

#include "library/playlistmanager/DeviceCopyObserver.h"
#include "library/playlistmanager/FolderCopyProgress.h"

namespace FolderCopy {

// Each read and write moves this much: 1 MiB keeps a stick busy without holding a song in memory.
inline constexpr qint64 kChunkBytes = qint64(1) << 20;

// The name a file is written under until it is whole: hidden, and never a song's own name.
QString TemporaryNameOf(const QString& fileName);

// Where file lands in folder: one separator between them.
QString DestinationOf(const QString& folder, const QString& file);

// cancel is looked at before each file: the file in hand is always finished.
DeviceCopyResult Run(const QStringList& files, const QString& folder, FolderCopyProgress& progress,
                     const std::atomic<bool>& cancel);

}  // namespace FolderCopy
