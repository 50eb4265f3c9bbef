#include "platform/cd/DiscImageCheck.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>

#include "platform/files/RegularFile.h"

namespace DiscImageCheck {

namespace {

QString reasonOf(const RegularFile::Result& result) {
  return result.status == RegularFile::Status::Missing ? QStringLiteral("missing") : result.reason;
}

// The data file libcdio reads for a cue sheet whatever its FILE lines say: the sheet's own name
// with .bin for .cue (.BIN for .CUE). libcdio takes no other spelling for a cue sheet.
QString companionOf(const QString& cuePath) {
  if (cuePath.endsWith(QLatin1String(".cue"))) return cuePath.chopped(3) + QStringLiteral("bin");
  if (cuePath.endsWith(QLatin1String(".CUE"))) return cuePath.chopped(3) + QStringLiteral("BIN");
  return QString();
}

// Opened without blocking; kind and size are those of what was opened.
QString fileRefusal(const QString& path, qint64 maxBytes, qint64& size) {
  int fd = -1;
  const RegularFile::Result result = RegularFile::Open(path, maxBytes, fd, size);
  if (!result.read()) return reasonOf(result);
  ::close(fd);
  return QString();
}

// A data file to check: its path, and its name as the reason shows it.
struct DataFile {
  QString path;
  QString shown;
};

QString cueRefusal(const QString& path) {
  const RegularFile::Result cue = RegularFile::Read(path, kMaxCueBytes);
  if (!cue.read()) return reasonOf(cue);
  const QStringList names = CueFileNames(cue.bytes);
  if (names.size() > kMaxDataFiles) return QStringLiteral("names more than %1 data files").arg(kMaxDataFiles);
  QList<DataFile> files;
  const QString companion = companionOf(path);
  if (!companion.isEmpty()) files.append({QDir::cleanPath(companion), QFileInfo(companion).fileName()});
  const QDir folder = QFileInfo(path).dir();
  for (const QString& name : names) {
    if (name.isEmpty()) return QStringLiteral("a FILE line without a name");
    const QString file = QDir::cleanPath(folder.filePath(name));
    if (std::none_of(files.cbegin(), files.cend(), [&](const DataFile& known) { return known.path == file; }))
      files.append({file, name});
  }
  qint64 total = 0;
  for (const DataFile& file : files) {
    qint64 size = 0;
    const QString why = fileRefusal(file.path, kMaxDataBytes, size);
    if (!why.isEmpty()) return QStringLiteral("data file <%1>: %2").arg(file.shown, why);
    total += size;
  }
  if (total > kMaxDataBytes)
    return QStringLiteral("data files larger than %1 bytes together").arg(kMaxDataBytes);
  return QString();
}

// The name after FILE: in double quotes (to the closing quote, or the line's end without one),
// else up to the next blank.
QByteArray fileLineName(const QByteArray& rest) {
  if (rest.startsWith('"')) {
    const qsizetype end = rest.indexOf('"', 1);
    return rest.mid(1, end < 0 ? -1 : end - 1);
  }
  qsizetype end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  return rest.left(end);
}

}  // namespace

QStringList CueFileNames(const QByteArray& cue) {
  QStringList names;
  const QByteArray text = cue.startsWith("\xEF\xBB\xBF") ? cue.mid(3) : cue;
  qsizetype start = 0;
  while (start < text.size() && names.size() <= kMaxDataFiles) {
    qsizetype end = text.indexOf('\n', start);
    if (end < 0) end = text.size();
    const QByteArray line = text.mid(start, end - start).trimmed();
    start = end + 1;
    // Keywords are upper case by convention; any case is taken, so no FILE line goes unchecked.
    if (line.size() < 4 || qstrnicmp(line.constData(), "FILE", 4) != 0) continue;
    if (line.size() > 4 && line[4] != ' ' && line[4] != '\t') continue;
    names.append(QFile::decodeName(fileLineName(line.mid(4).trimmed())));
  }
  return names;
}

QString Refusal(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("cue")) return cueRefusal(path);
  qint64 size = 0;
  if (suffix == QLatin1String("nrg")) return fileRefusal(path, kMaxNrgBytes, size);
  return QStringLiteral("not a .cue or .nrg image");
}

}  // namespace DiscImageCheck
