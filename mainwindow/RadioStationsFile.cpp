#include "mainwindow/RadioStationsFile.h"

#include <QByteArrayView>
#include <QDir>
#include <algorithm>

#include "core/FileSizeCaps.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"
#include "platform/text/TextCodec.h"
#include "platform/text/TextLines.h"

namespace {

// Characters that would end the name early when read back become blanks.
QString cleaned(const QString& text, const QString& breaking, const QString& what) {
  QString result = text;
  for (QChar& c : result) {
    if (breaking.contains(c) || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  }
  if (result != text)
    Log::message(QStringLiteral("RadioStations: %1 <%2> written as <%3>").arg(what, text, result));
  return result;
}

// A station line is a name and a playlist path, and a path is at most 4096
// bytes here; a longer line is junk that would only burden the station tree.
constexpr qsizetype kStationLineMaxBytes = 32 * 1024;
// How much of a skipped line its log line shows.
constexpr qsizetype kStationExcerptChars = 80;

bool isStationControl(char16_t code) {
  return (code < 0x20 && code != u'\t') || (code >= 0x7F && code <= 0x9F);
}

// Why a line is skipped before it is decoded, or nothing. Control bytes other
// than tab come from no text editor: the file holds binary data there.
QString stationLineByteFault(QByteArrayView line) {
  if (line.size() > kStationLineMaxBytes)
    return QStringLiteral("longer than %1 bytes").arg(kStationLineMaxBytes);
  // Bytes from 0x80 on belong to UTF-8 sequences or Windows-1252 letters.
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && isStationControl(byte)) return QStringLiteral("binary bytes");
  }
  return {};
}

QString decodeStationLine(QByteArrayView line, bool utf8) {
  return utf8 ? QString::fromUtf8(line)
              : TextCodec::decodeWindows1252(QByteArray::fromRawData(line.data(), line.size()));
}

// The start of a line as a log line shows it, its control characters as "?".
QString stationLineExcerpt(QByteArrayView line, bool utf8) {
  // Four bytes a character at most: enough bytes for the characters shown.
  QString text = decodeStationLine(line.first(qMin(line.size(), 4 * kStationExcerptChars)), utf8);
  if (text.size() > kStationExcerptChars)
    text.truncate(text.at(kStationExcerptChars - 1).isHighSurrogate() ? kStationExcerptChars - 1
                                                                      : kStationExcerptChars);
  for (QChar& c : text) {
    if (isStationControl(c.unicode())) c = QLatin1Char('?');
  }
  return text;
}

}  // namespace

QByteArray RadioStationsFile::Text(const QList<Node>& nodes, const QString& dataDir) {
  const QString prefix = dataDir + QLatin1Char('/');
  QString section = QStringLiteral("Unknown");
  QString writtenSection;
  QByteArray text;
  for (const Node& node : nodes) {
    if (node.level == 0) {
      section = cleaned(node.caption, QStringLiteral("]"), QStringLiteral("group"));
      continue;
    }
    if (node.path == QStringLiteral("0") || !node.path.startsWith(prefix)) continue;
    if (text.isEmpty() || section != writtenSection) {
      text += '[' + section.toUtf8() + "]\r\n";
      writtenSection = section;
    }
    text += cleaned(node.caption, QStringLiteral("="), QStringLiteral("station")).toUtf8() + '=' +
            cleaned(node.path, QString(), QStringLiteral("path")).toUtf8() + "\r\n";
  }
  return text;
}

bool RadioStationsFile::Write(const QString& fileName, const QList<Node>& nodes, const QString& dataDir) {
  const QByteArray text = Text(nodes, dataDir);
  QString reason;
  if (!SavedFile::Save(fileName, text, &reason)) {
    Log::error(SavedFile::FailureText(fileName, reason));
    return false;
  }
  return true;
}

QList<RadioStationsFile::Group> RadioStationsFile::Read(const QString& fileName, ListKind kind,
                                                        const QString& dataDir) {
  const RegularFile::Result file = RegularFile::Read(fileName, FileSizeCaps::kRadioStations);
  if (file.status == RegularFile::Status::Missing) return {};
  if (!file.read()) {
    Log::error(QStringLiteral("RadioStations: ") + RegularFile::RefusalText(fileName, file));
    return {};
  }
  return Parse(file.bytes, fileName, kind, dataDir);
}

QList<RadioStationsFile::Group> RadioStationsFile::Parse(const QByteArray& bytes, const QString& fileName,
                                                         ListKind kind, const QString& dataDir) {
  // UTF-16 is read as the UTF-8 of its text, which the checks below take as they are.
  const QByteArray text =
      TextCodec::startsWithUtf16Bom(bytes) ? TextCodec::decodeUtf16(bytes).toUtf8() : bytes;
  QByteArrayView body(text);
  if (body.startsWith(TextCodec::utf8Bom())) body = body.sliced(TextCodec::utf8Bom().size());
  const QList<QByteArrayView> lines = TextLines::split(body);
  // UTF-8 when every line that is read is UTF-8, else Windows-1252 (the old
  // program's files). Lines skipped for their bytes have no say: one line of
  // binary junk must not turn the names of a UTF-8 file into Windows-1252.
  bool utf8 = true;
  for (const QByteArrayView line : lines) {
    if (stationLineByteFault(line).isEmpty() &&
        !TextCodec::isStrictUtf8(QByteArray::fromRawData(line.data(), line.size()))) {
      utf8 = false;
      break;
    }
  }
  QString dataPrefix = QDir::cleanPath(dataDir);
  if (!dataPrefix.endsWith(QLatin1Char('/'))) dataPrefix += QLatin1Char('/');
  const auto skip = [&](qsizetype index, const QString& why) {
    Log::message(QStringLiteral("RadioStations: line %1 of <%2> skipped, %3: %4")
                     .arg(QString::number(index + 1), fileName, why, stationLineExcerpt(lines[index], utf8)));
  };

  QList<Group> groups;
  for (qsizetype index = 0; index < lines.size(); ++index) {
    if (const QString fault = stationLineByteFault(lines[index]); !fault.isEmpty()) {
      skip(index, fault);
      continue;
    }
    // The C1 controls show only once decoded.
    const QString decoded = decodeStationLine(lines[index], utf8);
    if (std::any_of(decoded.cbegin(), decoded.cend(),
                    [](QChar c) { return isStationControl(c.unicode()); })) {
      skip(index, QStringLiteral("binary bytes"));
      continue;
    }
    const QString line = decoded.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      Group group;
      group.name = line.mid(1, line.size() - 2);
      group.favourites = group.name.startsWith(QStringLiteral("--- "));
      groups.append(group);
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) {
      // A "#" comment of a user's hand.
      if (!line.startsWith(QLatin1Char('#'))) skip(index, QStringLiteral("no \"=\""));
      continue;
    }
    if (groups.isEmpty()) {
      skip(index, QStringLiteral("no group before it"));
      continue;
    }
    // Every line is a station of its own: two of one name (or names that
    // differ only in case) are two stations, as the user made them.
    Station station{line.left(equals).trimmed(), line.mid(equals + 1).trimmed()};
    if (station.name.isEmpty()) {
      skip(index, QStringLiteral("no station name"));
      continue;
    }
    if (station.path.isEmpty()) {
      skip(index, QStringLiteral("no playlist"));
      continue;
    }
    // The favourites may name only playlists the player keeps itself; a path
    // is cleaned first, so that ".." does not lead out of the data folder.
    const bool noPlaylist = station.path.compare(QStringLiteral("unknown"), Qt::CaseInsensitive) == 0;
    if (kind == ListKind::User && !noPlaylist &&
        (dataDir.isEmpty() || !QDir::cleanPath(station.path).startsWith(dataPrefix))) {
      skip(index, QStringLiteral("playlist outside the data folder <%1>").arg(dataDir));
      continue;
    }
    groups.last().stations.append(station);
  }
  return groups;
}
