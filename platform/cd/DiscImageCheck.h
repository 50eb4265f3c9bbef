#pragma once
// The checks a disc image passes before libcdio may open it. libcdio opens the files it is
// given with a blocking open and trusts their sizes, so a pipe, a device or a folder named as an
// image or as its data would hold the window for good. An image is a .cue sheet with its data
// files or an .nrg; every file of it must be a regular file within its cap.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace DiscImageCheck {

// A cue sheet is text of a few kilobytes.
constexpr qint64 kMaxCueBytes = 256 * 1024;
// The most a CD can address: 100 minutes of 2352-byte sectors, all data files together.
constexpr qint64 kMaxDataBytes = 100LL * 60 * 75 * 2352;
// An .nrg is the disc's sectors with a small chunk table at the end.
constexpr qint64 kMaxNrgBytes = kMaxDataBytes + 1024 * 1024;
// A disc has at most 99 tracks, so at most 99 data files.
constexpr int kMaxDataFiles = 99;

// The names in a cue sheet's FILE lines, as written (quotes taken off), in their order; at most
// kMaxDataFiles + 1 of them, which is enough to tell a sheet naming too many.
QStringList CueFileNames(const QByteArray& cue);

// Why the image at path must not be handed to libcdio ("a pipe", "data file <d.bin>: missing",
// a data file named as its FILE line names it), empty when it may.
QString Refusal(const QString& path);

}  // namespace DiscImageCheck
