#include "library/LibraryFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/ProcessValues.h"
#include "core/TSong.h"
#include "library/MalformedLineLog.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"
#include "platform/text/TextCodec.h"

namespace LibraryFile {

namespace {
bool (*stepHook)(const char*) = nullptr;
const QString kOldSeparator = QStringLiteral("###");

// False when the test seam says the process died at this step.
bool survives(const char* step) { return !stepHook || stepHook(step); }

// An empty field keeps the default; false when the text is no integer.
bool parseInteger(QStringView text, int& value) {
  if (text.isEmpty()) return true;
  bool ok = false;
  const int parsed = text.trimmed().toInt(&ok);
  if (ok) value = parsed;
  return ok;
}

// The gain factor is a 16-bit peak level, truncated toward zero; NaN,
// infinities and values outside the sample range are no level at all.
bool parseGain(QStringView text, qint16& value) {
  if (text.isEmpty()) return true;
  bool ok = false;
  const double parsed = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(parsed) || parsed <= -32769.0 || parsed >= 32768.0) return false;
  value = static_cast<qint16>(std::trunc(parsed));
  return true;
}

bool syncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}
}  // namespace

bool CutField(QString& text) {
  if (text.size() <= kMaxFieldText) return false;
  qsizetype keep = kMaxFieldText;
  if (text.at(keep - 1).isHighSurrogate()) --keep;
  text.truncate(keep);
  return true;
}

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
  // A text the reader would cut is cut here already, so the file says what
  // the next start will read.
  bool cut = false;
  const auto text = [&](const QString& field) {
    QString cleaned = CleanField(field);  // shares the text when nothing changes
    cut |= CutField(cleaned);
    line += cleaned;
    line += kFieldSeparator;
  };
  text(song.GetTitle());
  text(song.GetArtist());
  text(song.GetAlbum());
  line += fileName;
  line += kFieldSeparator;
  text(song.GetGenre());
  text(song.GetYear());
  text(song.GetTrack());
  if (cut) {
    Log::error(
        QStringLiteral("ExportLibrary: Text cut to %1 characters <%2>").arg(kMaxFieldText).arg(fileName));
  }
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

QString LineComplaint::Message(int lineNumber) const {
  switch (kind) {
    case kNoSeparator:
      return QStringLiteral("ImportLibrary: Line %1 has no field separator, skipped").arg(lineNumber);
    case kTooFewFields:
      return QStringLiteral("ImportLibrary: Line %1 has too few fields, skipped").arg(lineNumber);
    case kBadRating:
      return QStringLiteral("ImportLibrary: Unable to parse rating <%1>. Line %2").arg(text).arg(lineNumber);
    case kBadDuration:
      return QStringLiteral("ImportLibrary: Unable to parse duration <%1>. Line %2")
          .arg(text)
          .arg(lineNumber);
    case kBadGain:
      return QStringLiteral("ImportLibrary: Unable to parse gainFactor <%1>. Line %2")
          .arg(text)
          .arg(lineNumber);
  }
  return {};
}

namespace {
const QByteArray kFieldSeparatorUtf8 = QByteArrayLiteral("}|{");
const QByteArray kOldSeparatorUtf8 = QByteArrayLiteral("###");

qsizetype find(QStringView text, QStringView separator) { return text.indexOf(separator); }

// Lines hold few '}' or '#' apart from their separators: a byte search for
// the separator's first byte finds each candidate.
qsizetype find(QByteArrayView text, QByteArrayView separator) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (const char* at = begin; end - at >= separator.size();) {
    at = static_cast<const char*>(std::memchr(at, separator[0], size_t(end - at - separator.size() + 1)));
    if (!at) return -1;
    if (at[1] == separator[1] && at[2] == separator[2]) return at - begin;
    ++at;
  }
  return -1;
}

// Splits a line into its fields: the text before the first separator of
// what remains, at most kMaxFieldText characters of it; from the sixth field
// on, the last field present takes the rest of the line. The number of
// fields, 0 when fewer than five separators.
template <typename View>
int splitFields(View line, View separator, View (&fields)[10]) {
  View rest = line;
  const auto next = [&](View& field) {
    const qsizetype at = find(rest, separator);
    if (at < 0) return false;
    field = rest.first(std::min<qsizetype>(at, kMaxFieldText));
    rest = rest.sliced(at + separator.size());
    return true;
  };
  for (int i = 0; i < 5; ++i) {
    if (!next(fields[i])) return 0;
  }
  int count = 5;
  while (count < 10) {
    if (!next(fields[count])) {
      fields[count++] = rest.first(std::min<qsizetype>(rest.size(), kMaxFieldText));
      break;
    }
    ++count;  // text after the tenth field's separator is ignored
  }
  return count;
}

// A number as the library writes it: an optional minus and up to nine
// digits. Anything else goes the general way.
bool plainInteger(QByteArrayView text, int& value) {
  qsizetype at = text.startsWith('-') ? 1 : 0;
  if (text.size() == at || text.size() - at > 9) return false;
  int parsed = 0;
  for (qsizetype i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    parsed = parsed * 10 + (c - '0');
  }
  value = at ? -parsed : parsed;
  return true;
}

// The numbers of fields 8 to 10, checked as parseInteger and parseGain check
// them; text(i) gives field i as text for the general parse and the log.
template <typename Line, typename Fields, typename TextOf>
void parseNumbers(Line& result, const Fields& fields, int count, const TextOf& text,
                  std::vector<LineComplaint>& complaints) {
  // A number that does not parse, or lies out of range, reads as its default
  // and the song is kept.
  if (count > 7 &&
      (!text.integer(fields[7], result.rating) || result.rating < 0 || result.rating > kMaxRating)) {
    complaints.push_back({LineComplaint::kBadRating, text.string(fields[7])});
    result.rating = 0;
  }
  if (count > 8 &&
      (!text.integer(fields[8], result.duration) || result.duration < 0 || result.duration > kMaxDuration)) {
    complaints.push_back({LineComplaint::kBadDuration, text.string(fields[8])});
    result.duration = 0;
  }
  if (count > 9 && !text.gain(fields[9], result.gainFactor)) {
    complaints.push_back({LineComplaint::kBadGain, text.string(fields[9])});
    result.gainFactor = -1;
  }
}

struct Utf16Numbers {
  static QString string(QStringView field) { return field.toString(); }
  static bool integer(QStringView field, int& value) { return parseInteger(field, value); }
  static bool gain(QStringView field, qint16& value) { return parseGain(field, value); }
};

struct Utf8Numbers {
  static QString string(QByteArrayView field) { return QString::fromUtf8(field); }
  static bool integer(QByteArrayView field, int& value) {
    if (field.isEmpty()) return true;
    return plainInteger(field, value) || parseInteger(string(field), value);
  }
  static bool gain(QByteArrayView field, qint16& value) {
    if (field.isEmpty()) return true;
    int whole = 0;
    if (plainInteger(field, whole)) {
      if (whole < -32768 || whole > 32767) return false;
      value = qint16(whole);
      return true;
    }
    return parseGain(string(field), value);
  }
};
}  // namespace

std::optional<LibraryLine> ParseLine(QStringView line, std::vector<LineComplaint>& complaints,
                                     const LibraryLine* previous) {
  QStringView separator = kFieldSeparator;
  if (!line.contains(separator)) {
    if (!line.contains(kOldSeparator)) {
      if (!line.trimmed().isEmpty()) complaints.push_back({LineComplaint::kNoSeparator, {}});
      return std::nullopt;
    }
    separator = kOldSeparator;
  }
  QStringView fields[10];
  const int count = splitFields(line, separator, fields);
  if (count == 0) {
    complaints.push_back({LineComplaint::kTooFewFields, {}});
    return std::nullopt;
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
  parseNumbers(result, fields, count, Utf16Numbers(), complaints);
  return result;
}

std::optional<LibraryLine> ParseLine(QStringView line, int lineNumber, const LibraryLine* previous,
                                     MalformedLineLog* complaints) {
  std::vector<LineComplaint> found;
  std::optional<LibraryLine> result = ParseLine(line, found, previous);
  for (const LineComplaint& complaint : found) {
    if (complaints) {
      complaints->Report(complaint.Message(lineNumber));
    } else {
      Log::error(complaint.Message(lineNumber));
    }
  }
  return result;
}

std::optional<LibraryLineUtf8> ParseLineUtf8(QByteArrayView line, std::vector<LineComplaint>& complaints) {
  QByteArrayView separator = kFieldSeparatorUtf8;
  if (find(line, separator) < 0) {
    if (find(line, kOldSeparatorUtf8) < 0) {
      // Blank as the decoded text counts it, which knows more blanks than ASCII.
      if (!QString::fromUtf8(line).trimmed().isEmpty())
        complaints.push_back({LineComplaint::kNoSeparator, {}});
      return std::nullopt;
    }
    separator = kOldSeparatorUtf8;
  }
  QByteArrayView fields[10];
  const int count = splitFields(line, separator, fields);
  if (count == 0) {
    complaints.push_back({LineComplaint::kTooFewFields, {}});
    return std::nullopt;
  }
  LibraryLineUtf8 result;
  result.title = fields[0];
  result.artist = fields[1];
  result.album = fields[2];
  result.fileName = fields[3];
  result.genre = fields[4];
  if (count > 5) result.year = fields[5];
  if (count > 6) result.track = fields[6];
  parseNumbers(result, fields, count, Utf8Numbers(), complaints);
  return result;
}

QString DecodeFile(const QByteArray& bytes) { return TextCodec::decode(bytes).text; }

bool IsValidUtf8(const char* data, qsizetype size) {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  const auto* end = p + size;
  while (p < end) {
    // Library lines are mostly ASCII: eight bytes at a time while no byte has its high bit.
    while (end - p >= 8) {
      quint64 word;
      std::memcpy(&word, p, sizeof word);
      if (word & 0x8080808080808080ull) break;
      p += 8;
    }
    if (p == end) break;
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
  if (bytes_.startsWith(TextCodec::utf8Bom())) start_ = at_ = TextCodec::utf8Bom().size();
}

qsizetype LineReader::LineCount() const {
  // CR LF, LF and CR each end one line; a last line without an end counts too.
  const char* begin = bytes_.constData() + start_;
  const char* end = bytes_.constData() + bytes_.size();
  qsizetype lines = 0;
  // memchr skips whole words at a time where a count byte by byte would not.
  for (const char* lf = begin; (lf = static_cast<const char*>(std::memchr(lf, '\n', size_t(end - lf))));) {
    ++lf;
    ++lines;
  }
  for (const char* cr = begin; (cr = static_cast<const char*>(std::memchr(cr, '\r', size_t(end - cr))));) {
    ++cr;
    if (cr == end || *cr != '\n') ++lines;  // a CR alone
  }
  const bool openLast = end > begin && end[-1] != '\n' && end[-1] != '\r';
  return lines + (openLast ? 1 : 0);
}

bool LineReader::Next(QString& line) {
  const qsizetype size = bytes_.size();
  if (at_ >= size) return false;
  const char* start = bytes_.constData() + at_;
  const size_t left = size_t(size - at_);
  // The line ends at the first LF or CR, whichever comes first.
  const char* lf = static_cast<const char*>(std::memchr(start, '\n', left));
  const char* cr = static_cast<const char*>(std::memchr(start, '\r', lf ? size_t(lf - start) : left));
  const char* end = cr ? cr : lf;
  const qsizetype length = end ? end - start : qsizetype(left);
  at_ += length;
  if (end) at_ += (cr && cr + 1 < bytes_.constData() + size && cr[1] == '\n') ? 2 : 1;
  if (IsValidUtf8(start, length)) {
    line = QString::fromUtf8(start, length);
  } else {
    line = TextCodec::decodeWindows1252(QByteArray::fromRawData(start, length));
    ++legacyLines_;
  }
  return true;
}

void SetStepHookForTest(bool (*hook)(const char*)) { stepHook = hook; }

void KeepOnlyAsBackup() {
  const QString library = DatabasePath();
  if (!QFileInfo::exists(library)) return;
  // A pipe, a device or a folder of that name is no library: it stays where it is.
  if (!RegularFile::IsRegular(library)) {
    Log::error(QStringLiteral("ExportLibrary: <%1> is not a regular file - kept as it is").arg(library));
    return;
  }
  // One rename: the older backup is replaced in the same step, never removed first.
  if (::rename(QFile::encodeName(library).constData(), QFile::encodeName(BackupPath()).constData()) != 0) {
    Log::error(QStringLiteral("ExportLibrary: Unable to keep <%1> as backup: %2")
                   .arg(library, QString::fromLocal8Bit(std::strerror(errno))));
  }
}

Writer::Writer() : temporary_(DatabasePath() + QStringLiteral(".tmp")) {
  QDir().mkpath(QFileInfo(temporary_).absolutePath());
  QFile::remove(temporary_);
  fd_ = ::open(QFile::encodeName(temporary_).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    Log::error(QStringLiteral("ExportLibrary: Unable to write <%1>: %2").arg(temporary_, reason));
    notSaved(reason);
    failed_ = true;
  }
}

void Writer::notSaved(const QString& reason) {
  if (std::exchange(saidNotSaved_, true)) return;
  SavedFile::SayNotSaved(DatabasePath(), reason);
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
      const QString reason = QString::fromLocal8Bit(std::strerror(done < 0 ? errno : ENOSPC));
      Log::error(QStringLiteral("ExportLibrary: Unable to write <%1>: %2").arg(temporary_, reason));
      notSaved(reason);
      failed_ = true;
      return false;
    }
    data += done;
    left -= done;
    written_ += done;
  }
  if (!survives("piece written")) {
    failed_ = true;
    return false;
  }
  return true;
}

bool Writer::Commit() {
  if (failed_ || committed_) return false;
  if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    fd_ = -1;
    Log::error(QStringLiteral("ExportLibrary: Unable to write <%1>").arg(temporary_));
    notSaved(reason);
    return false;
  }
  fd_ = -1;
  if (!survives("synced")) return false;
  const QString target = DatabasePath();
  const QString backup = BackupPath();
  // Only a library file is ever replaced: a pipe, a device or a folder of
  // that name was never read, and belongs to someone else.
  if (QFileInfo::exists(target) && !RegularFile::IsRegular(target)) {
    Log::error(QStringLiteral("ExportLibrary: <%1> is not a regular file - kept as it is").arg(target));
    notSaved(QStringLiteral("not a regular file"));
    return false;
  }
  // Both names always hold a complete generation: the previous library gets
  // a second name first, which then replaces the old backup in one rename;
  // the last rename swaps in the new library.
  if (QFileInfo::exists(target)) {
    const QString staged = backup + QStringLiteral(".tmp");
    const QByteArray stagedName = QFile::encodeName(staged);
    ::unlink(stagedName.constData());  // left by a crash at this very step
    if (::link(QFile::encodeName(target).constData(), stagedName.constData()) != 0 &&
        !QFile::copy(target, staged)) {
      Log::error(QStringLiteral("ExportLibrary: Unable to keep <%1> as backup").arg(target));
    } else {
      if (!survives("backup staged")) return false;
      if (::rename(stagedName.constData(), QFile::encodeName(backup).constData()) != 0) {
        Log::error(QStringLiteral("ExportLibrary: Unable to keep <%1> as backup: %2")
                       .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
        ::unlink(stagedName.constData());
      }
      if (!survives("backup replaced")) return false;
    }
  }
  if (::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target).constData()) != 0) {
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    Log::error(QStringLiteral("ExportLibrary: Unable to replace <%1>").arg(target));
    notSaved(reason);
    return false;
  }
  committed_ = true;
  syncFolder(QFileInfo(target).absolutePath());  // the renames reach the disk too
  return survives("library replaced");
}

bool WriteAtomically(const QByteArray& bytes) {
  Writer writer;
  return writer.Write(bytes) && writer.Commit();
}

}  // namespace LibraryFile
