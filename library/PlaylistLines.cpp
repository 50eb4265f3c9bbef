#include "library/PlaylistLines.h"

#include "platform/text/TextLineReader.h"

namespace PlaylistLines {

namespace {

const QLatin1String kSeparator(";;");

// Empty lines kept in a row at most: the four fields after a song's path. More hold no place, and
// a file of nothing but line ends must not cost a list entry per byte.
constexpr qsizetype kEmptyLinesInARow = 4;

bool endsWithEmptyLines(const QStringList& lines) {
  if (lines.size() < kEmptyLinesInARow) return false;
  for (qsizetype i = lines.size() - kEmptyLinesInARow; i < lines.size(); ++i)
    if (!lines[i].isEmpty()) return false;
  return true;
}

// A byte-order mark at the start of a line is dropped (a file joined from others may hold several);
// a line of nothing else names nothing, and is kept only as an empty line.
void addLine(QStringList& lines, QString line, bool keepEmpty) {
  qsizetype marks = 0;
  while (marks < line.size() && line[marks] == QChar(0xFEFF)) ++marks;
  if (marks == line.size() && (!keepEmpty || endsWithEmptyLines(lines))) return;
  lines << line.mid(marks);
}

// The text after the last line end is no line of its own.
QStringList readLines(const QByteArray& bytes, bool keepEmpty) {
  QStringList lines;
  TextLineReader reader(bytes);
  QString line;
  while (reader.Next(line)) {
    if (!line.isEmpty() || keepEmpty) addLine(lines, line, keepEmpty);
  }
  return lines;
}

}  // namespace

QStringList Read(const QByteArray& bytes) { return readLines(bytes, false); }

QStringList ReadWithEmptyLines(const QByteArray& bytes) { return readLines(bytes, true); }

QByteArray Write(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) {
    bytes += line.toUtf8();
    bytes += "\r\n";
  }
  return bytes;
}

QString LineFor(const QString& path, const QString& category, const QStringList& rootPaths,
                const QStringList& rootNames) {
  for (qsizetype k = 0; k < rootPaths.size() && k < rootNames.size(); ++k) {
    // The folder and the separator after it: "/music/Mus" never holds "/music/Music/x.mp3".
    QString prefix = rootPaths[k];
    if (prefix.isEmpty()) continue;
    if (!prefix.endsWith(QLatin1Char('/'))) prefix += QLatin1Char('/');
    if (path.startsWith(prefix)) return rootNames[k] + kSeparator + path.mid(prefix.size());
  }
  return category + kSeparator + path;
}

QString PathOf(const QString& line, const QStringList& rootPaths, const QStringList& rootNames) {
  const qsizetype at = line.indexOf(kSeparator);
  if (at < 0) return line.startsWith(QLatin1Char('/')) ? line : QString();
  const QString name = line.left(at);
  QString rest = line.mid(at + kSeparator.size());
  rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
  for (qsizetype k = 0; k < rootNames.size() && k < rootPaths.size(); ++k) {
    if (rootNames[k] != name) continue;
    QString folder = rootPaths[k];
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + rest;
  }
  return rest.startsWith(QLatin1Char('/')) ? rest : QString();
}

}  // namespace PlaylistLines
