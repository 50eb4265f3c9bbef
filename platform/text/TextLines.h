#pragma once
// The lines of a text file. CR LF, LF and CR each end a line, as Windows,
// Unix and old Mac editors (or a hand edit that mixes them) leave them; a last
// line without an end counts too, and an end at the very end adds no empty
// line. Lines come without their ends and point into what was split.

#include <QByteArrayView>
#include <QList>
#include <QStringView>

namespace TextLines {

QList<QByteArrayView> split(QByteArrayView bytes);
QList<QStringView> split(QStringView text);

// Where the line starting at `from` ends (the index of its CR or LF, or the
// size), and in `next` where the line after it starts.
qsizetype lineEnd(QByteArrayView bytes, qsizetype from, qsizetype* next);
qsizetype lineEnd(QStringView text, qsizetype from, qsizetype* next);

}  // namespace TextLines
