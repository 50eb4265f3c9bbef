#pragma once
// One file of a local copy of the freedb database: a range file such as "00to1f" holds the records
// of every disc id whose top byte lies in its range. Records run from a line "#FILENAME=" + id to
// the next such line; their comment lines "#", tab, offset list the track offsets in order.
// Read as bytes: only the records found are decoded, so a large file costs little more than its
// reading.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "network/ripper/CCDDBTrackPosition.h"

namespace LocalFreedbFile {

// Range files larger than this are not read (the whole database's biggest is a few dozen MB).
inline constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;

// "#FILENAME=" + the id in eight lower-case hexadecimal digits.
QByteArray SearchKey(int discId);
// The top byte of the id.
int KeyByte(int discId);
// The range (lo, hi) carried in hexadecimal at the name's characters 1-2 and 5-6; nothing
// when the name does not carry it.
std::optional<std::pair<int, int>> Range(const QString& fileName);
// Whether the entry's offsets are the disc's, at most one per track.
bool MatchEntry(const QByteArray& entry, const CdToc& toc);
// The matching entries of one file, decoded; a file too large or unreadable is logged and gives none.
QStringList Read(const QString& path, const QByteArray& key, const CdToc& toc);
// The record's DTITLE text, as the chooser lists it.
QString DiscTitle(const QString& entry);

}  // namespace LocalFreedbFile
