#include "library/PlaylistLines.h"

#include <QStringDecoder>

#include "platform/text/TextCodec.h"

namespace PlaylistLines {

namespace {

const QLatin1String kSeparator(";;");

QString decodeLine(const QByteArray& bytes) {
  if (TextCodec::isStrictUtf8(bytes)) return QString::fromUtf8(bytes);
  return TextCodec::decodeWindows1252(bytes);
}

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

// Broken UTF-16 may leave a half of a surrogate pair; it becomes U+FFFD like every other bad unit.
QString withoutLoneSurrogates(QString text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
    } else if (text[i].isSurrogate()) {
      text[i] = QChar::ReplacementCharacter;
    }
  }
  return text;
}

// The text after the last line end is no line of its own.
QStringList splitText(const QString& text, bool keepEmpty) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype size = text.size();
  for (qsizetype i = 0; i <= size; ++i) {
    if (i < size && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) continue;
    if (i > start || (keepEmpty && i < size)) addLine(lines, text.mid(start, i - start), keepEmpty);
    if (i + 1 < size && text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  return lines;
}

QStringList readLines(const QByteArray& bytes, bool keepEmpty) {
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    return splitText(withoutLoneSurrogates(decoder.decode(bytes.mid(2))), keepEmpty);
  }
  const qsizetype begin = bytes.startsWith(TextCodec::utf8Bom()) ? 3 : 0;
  QStringList lines;
  qsizetype start = begin;
  const qsizetype size = bytes.size();
  for (qsizetype i = begin; i <= size; ++i) {
    if (i < size && bytes[i] != '\r' && bytes[i] != '\n') continue;
    if (i > start || (keepEmpty && i < size))
      addLine(lines, decodeLine(bytes.mid(start, i - start)), keepEmpty);
    if (i + 1 < size && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
    start = i + 1;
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
