#include "library/LibraryFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/ProcessValues.h"
#include "core/TSong.h"
#include "platform/log/Log.h"
#include "platform/text/TextCodec.h"

namespace LibraryFile {

namespace {
bool (*beforeReplaceHook)() = nullptr;
const QString kOldSeparator = QStringLiteral("###");

bool parseNumber(QStringView text, int& value) {
  if (text.isEmpty()) return true;  // an empty field keeps the default
  bool ok = false;
  const int parsed = text.trimmed().toInt(&ok);
  if (ok) value = parsed;
  return ok;
}

bool parseGain(QStringView text, qint16& value) {
  if (text.isEmpty()) return true;
  bool ok = false;
  const double parsed = text.trimmed().toDouble(&ok);
  if (!ok) return false;
  // Truncated toward zero, kept inside the 16-bit sample range.
  const double clamped = std::clamp(parsed, -32768.0, 32767.0);
  value = static_cast<qint16>(clamped);
  return true;
}
}  // namespace

QString DatabasePath() { return DATADIR + QStringLiteral("/Library.db"); }
QString BackupPath() { return DATADIR + QStringLiteral("/Library.backup"); }

QString CleanField(const QString& text) {
  // One pass finds the characters that could break a line; almost no text has any.
  bool suspect = false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\r' || u == u'\n' || u == u'}') {
      suspect = true;
      break;
    }
  }
  if (!suspect || (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')) &&
                   !text.contains(kFieldSeparator))) {
    return text;
  }
  QString cleaned = text;
  cleaned.replace(QLatin1Char('\r'), QLatin1Char(' '));
  cleaned.replace(QLatin1Char('\n'), QLatin1Char(' '));
  cleaned.replace(kFieldSeparator, QStringLiteral("} | {"));
  return cleaned;
}

bool CanStoreFileName(const QString& fileName) {
  return !fileName.contains(QLatin1Char('\r')) && !fileName.contains(QLatin1Char('\n')) &&
         !fileName.contains(kFieldSeparator);
}

namespace {
// Appends the ten fields; false (logged) when the file name cannot be stored.
bool appendLine(QString& line, const TSong& song) {
  const QString fileName = song.GetFileName();
  if (!CanStoreFileName(fileName)) {
    Log::error(QStringLiteral("ExportLibrary: Unable to store song, file name holds a line break or "
                              "separator <%1>")
                   .arg(fileName));
    return false;
  }
  line += CleanField(song.GetTitle());
  line += kFieldSeparator;
  line += CleanField(song.GetArtist());
  line += kFieldSeparator;
  line += CleanField(song.GetAlbum());
  line += kFieldSeparator;
  line += fileName;
  line += kFieldSeparator;
  line += CleanField(song.GetGenre());
  line += kFieldSeparator;
  line += CleanField(song.GetYear());
  line += kFieldSeparator;
  line += CleanField(song.GetTrack());
  line += kFieldSeparator;
  line += QString::number(song.GetRating());
  line += kFieldSeparator;
  line += QString::number(song.GetDuration());
  line += kFieldSeparator;
  line += QString::number(int(song.GainFactor.load()));
  return true;
}
}  // namespace

std::optional<QString> FormatSong(const TSong& song) {
  QString line;
  line.reserve(160);
  if (!appendLine(line, song)) return std::nullopt;
  return line;
}

bool ExportSong(QString& out, const TSong* song) {
  if (!song) return false;
  const qsizetype before = out.size();
  if (!appendLine(out, *song)) {
    out.truncate(before);
    return false;
  }
  out += QLatin1String("\r\n");
  return true;
}

bool ExportSong(QByteArray& out, const TSong* song) {
  QString line;
  if (!ExportSong(line, song)) return false;
  out += line.toUtf8();
  return true;
}

std::optional<LibraryLine> ParseLine(QStringView line, int lineNumber, const LibraryLine* previous) {
  QStringView separator = kFieldSeparator;
  if (!line.contains(separator)) {
    if (!line.contains(kOldSeparator)) {
      if (!line.trimmed().isEmpty()) {
        Log::message(
            QStringLiteral("ImportLibrary: Line %1 has no field separator, skipped").arg(lineNumber));
      }
      return std::nullopt;
    }
    separator = kOldSeparator;
  }
  QStringView rest = line;
  // Takes the next field; false when no separator follows it.
  auto next = [&](QStringView& field) {
    const qsizetype at = rest.indexOf(separator);
    if (at < 0) return false;
    field = rest.left(at);
    rest = rest.mid(at + separator.size()).left(kMaxFieldText);
    return true;
  };
  QStringView fields[10];
  for (int i = 0; i < 5; ++i) {
    if (!next(fields[i])) {
      Log::message(QStringLiteral("ImportLibrary: Line %1 has too few fields, skipped").arg(lineNumber));
      return std::nullopt;
    }
  }
  // From the sixth field on, the last field present takes the rest of the line.
  int count = 5;
  while (count < 10) {
    if (!next(fields[count])) {
      fields[count++] = rest;
      break;
    }
    ++count;  // text after the tenth field's separator is ignored
  }
  const auto text = [previous](QStringView field, QString LibraryLine::*member) {
    if (previous && previous->*member == field) return previous->*member;
    return field.toString();
  };
  LibraryLine result;
  result.title = fields[0].toString();
  result.artist = text(fields[1], &LibraryLine::artist);
  result.album = text(fields[2], &LibraryLine::album);
  result.fileName = fields[3].toString();
  result.genre = text(fields[4], &LibraryLine::genre);
  if (count > 5) result.year = text(fields[5], &LibraryLine::year);
  if (count > 6) result.track = text(fields[6], &LibraryLine::track);
  if (count > 7 && !parseNumber(fields[7], result.rating)) {
    Log::error(QStringLiteral("ImportLibrary: Unable to parse rating <%1> in line %2, skipped")
                   .arg(fields[7].toString())
                   .arg(lineNumber));
    return std::nullopt;
  }
  if (count > 8 && !parseNumber(fields[8], result.duration)) {
    Log::error(QStringLiteral("ImportLibrary: Unable to parse duration <%1> in line %2, skipped")
                   .arg(fields[8].toString())
                   .arg(lineNumber));
    return std::nullopt;
  }
  if (count > 9 && !parseGain(fields[9], result.gainFactor)) {
    Log::error(QStringLiteral("ImportLibrary: Unable to parse gainFactor <%1> in line %2, skipped")
                   .arg(fields[9].toString())
                   .arg(lineNumber));
    return std::nullopt;
  }
  return result;
}

QString DecodeFile(const QByteArray& bytes) { return TextCodec::decode(bytes).text; }

bool IsValidUtf8(const char* data, qsizetype size) {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  const auto* end = p + size;
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra = 0;
    char32_t value = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      value = c & 0x07;
    } else {
      return false;
    }
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      value = (value << 6) | (p[i] & 0x3F);
    }
    if ((extra == 2 && value < 0x800) || (extra == 3 && value < 0x10000) || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    p += extra + 1;
  }
  return true;
}

LineReader::LineReader(QByteArray bytes) : bytes_(std::move(bytes)) {
  if (bytes_.startsWith(TextCodec::utf8Bom())) {
    at_ = TextCodec::utf8Bom().size();
  } else {
    utf8_ = IsValidUtf8(bytes_.constData(), bytes_.size());
  }
}

qsizetype LineReader::LineCount() const {
  const qsizetype breaks = bytes_.count('\n');
  return breaks + (bytes_.endsWith('\n') || bytes_.size() <= at_ ? 0 : 1);
}

bool LineReader::Next(QString& line) {
  if (at_ >= bytes_.size()) return false;
  const char* start = bytes_.constData() + at_;
  const char* found = static_cast<const char*>(std::memchr(start, '\n', size_t(bytes_.size() - at_)));
  qsizetype length = found ? found - start : bytes_.size() - at_;
  at_ += length + (found ? 1 : 0);
  if (length > 0 && start[length - 1] == '\r') --length;
  line = utf8_ ? QString::fromUtf8(start, length)
               : TextCodec::decodeWindows1252(QByteArray::fromRawData(start, length));
  return true;
}

void SetBeforeReplaceHookForTest(bool (*hook)()) { beforeReplaceHook = hook; }

Writer::Writer() : temporary_(DatabasePath() + QStringLiteral(".tmp")) {
  QDir().mkpath(QFileInfo(temporary_).absolutePath());
  QFile::remove(temporary_);
  fd_ = ::open(QFile::encodeName(temporary_).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    Log::error(QStringLiteral("ExportLibrary: Unable to write <%1>: %2")
                   .arg(temporary_, QString::fromLocal8Bit(std::strerror(errno))));
    failed_ = true;
  }
}

Writer::~Writer() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) QFile::remove(temporary_);
}

bool Writer::Write(const QByteArray& bytes) {
  if (failed_) return false;
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const ssize_t done = ::write(fd_, data, size_t(left));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      Log::error(QStringLiteral("ExportLibrary: Unable to write <%1>: %2")
                     .arg(temporary_, QString::fromLocal8Bit(std::strerror(errno))));
      failed_ = true;
      return false;
    }
    data += done;
    left -= done;
    written_ += done;
  }
  return true;
}

bool Writer::Commit() {
  if (failed_ || committed_) return false;
  if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
    fd_ = -1;
    Log::error(QStringLiteral("ExportLibrary: Unable to write <%1>").arg(temporary_));
    return false;
  }
  fd_ = -1;
  if (beforeReplaceHook && !beforeReplaceHook()) return false;
  const QString target = DatabasePath();
  const QString backup = BackupPath();
  // The previous generation becomes the backup by a second name (hard link),
  // so "Library.db" exists at every moment; the rename then swaps in the new one.
  if (QFileInfo::exists(target)) {
    QFile::remove(backup);
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) != 0 &&
        !QFile::copy(target, backup)) {
      Log::error(QStringLiteral("ExportLibrary: Unable to keep <%1> as backup").arg(target));
    }
  }
  if (::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target).constData()) != 0) {
    Log::error(QStringLiteral("ExportLibrary: Unable to replace <%1>").arg(target));
    return false;
  }
  committed_ = true;
  return true;
}

bool WriteAtomically(const QByteArray& bytes) {
  Writer writer;
  return writer.Write(bytes) && writer.Commit();
}

}  // namespace LibraryFile
