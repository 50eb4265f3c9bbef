#include "library/PlaylistLines.h"

#include "platform/text/TextLineReader.h"

namespace PlaylistLines {

namespace {

const QLatin1String kSeparator(";;");

// A byte-order mark at the start of a line is dropped (a file joined from others may hold several);
// a line of nothing else names nothing.
void addLine(QStringList& lines, QString line) {
  qsizetype marks = 0;
  while (marks < line.size() && line[marks] == QChar(0xFEFF)) ++marks;
  if (marks == line.size()) return;
  lines << line.mid(marks);
}

}  // namespace

QStringList Read(const QByteArray& bytes) {
  QStringList lines;
  TextLineReader reader(bytes);
  QString line;
  while (reader.Next(line)) {
    if (!line.isEmpty()) addLine(lines, line);
  }
  return lines;
}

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
