#pragma once
// Playlist lines as bytes and back. A playlist file holds one song per line:
// the name of the library root that holds it, ";;" and its path below that
// root; or a full path alone. Plain functions over bytes, so the reader can be
// tested and fuzzed without a window.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace PlaylistLines {

// The non-empty lines of a file. A UTF-16 byte-order mark decodes the whole
// file as UTF-16; otherwise a UTF-8 mark is skipped and each line is taken as
// strict UTF-8, else as Windows-1252. Lines end at CR LF, LF or CR.
QStringList Read(const QByteArray& bytes);

// As Read, with the empty lines kept (up to four in a row): a saved queue's song is five lines,
// some of them may be empty.
QStringList ReadWithEmptyLines(const QByteArray& bytes);

// UTF-8 without a byte-order mark, CR LF after every line.
QByteArray Write(const QStringList& lines);

// The line of the song at path: the name of the root whose folder holds it,
// ";;" and the rest of the path. A song outside every root keeps its own
// category and its whole path after ";;". rootPaths and rootNames share
// their indexes.
QString LineFor(const QString& path, const QString& category, const QStringList& rootPaths,
                const QStringList& rootNames);

// The full path a line names, or "" when it names none. Before ";;" stands a
// root name (exact); "\" after it, from files of the Windows program, is read
// as "/". An unknown root name still names the text after ";;" when that is an
// absolute path. A line without ";;" names a song only as an absolute path.
QString PathOf(const QString& line, const QStringList& rootPaths, const QStringList& rootNames);

}  // namespace PlaylistLines
