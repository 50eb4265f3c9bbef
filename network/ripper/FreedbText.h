#pragma once
// The text rules of freedb replies: words, lines within their length limit, and decoding.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace FreedbText {

// A line (CR LF for replies, LF for records) ends within this many characters, or ends the list.
inline constexpr int kLineLimit = 999;

// Splits at spaces and control characters, a run of them one break; double quotes group words.
QStringList SplitWords(QStringView text);
// The CR LF ended lines after a reply's first line, up to the first that does not end within
// the limit (which ends the list).
QStringList LinesAfterFirst(const QString& reply);
// The body by the charset the Content-Type names, else strict UTF-8, else Windows-1252.
QString Decode(const QByteArray& body, const QString& contentType);

}  // namespace FreedbText
