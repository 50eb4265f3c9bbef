#pragma once
// The library file "Library.db": one song per line, ten fields joined by
// "}|{" (older files "###"), CR LF after every line, no header, UTF-8.
// Formatting and parsing are plain functions over text so they can be tested
// and fed broken input; writing is atomic and keeps one backup generation.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

class TSong;

// One line as read, before it is mapped to a root and made into a song.
struct LibraryLine {
  QString title, artist, album, fileName, genre, year, track;
  int rating = 0;
  int duration = 0;
  qint16 gainFactor = -1;
};

namespace LibraryFile {

inline constexpr int kMaxFieldText = 9999;

QString DatabasePath();  // DATADIR + "/Library.db"
QString BackupPath();    // DATADIR + "/Library.backup"

// A text field as stored: CR and LF become blanks and "}|{" becomes "} | {",
// so no text can shift the fields of its line.
QString CleanField(const QString& text);
// A file name is the song's identity and cannot be altered: one holding CR,
// LF or "}|{" cannot be stored.
bool CanStoreFileName(const QString& fileName);

// The line of one song without its CR LF; nullopt (logged) for a file name
// that cannot be stored.
std::optional<QString> FormatSong(const TSong& song);
// Appends the line of one song with CR LF; false when left out.
bool ExportSong(QString& out, const TSong* song);
bool ExportSong(QByteArray& out, const TSong* song);  // as UTF-8

// Parses one line (without line end). lineNumber counts from 1 and names the
// line in the log when it is malformed; nullopt for a skipped line.
// previous: the line read before; fields equal to its fields share their
// text (a library lists an album's songs together), which saves memory.
std::optional<LibraryLine> ParseLine(QStringView line, int lineNumber, const LibraryLine* previous = nullptr);

// The file's text: UTF-8 (with or without BOM), else Windows-1252.
QString DecodeFile(const QByteArray& bytes);

// The file's lines without their line ends, decoded one at a time, so a large
// file is never held twice. The encoding is decided once for the whole file.
class LineReader {
 public:
  explicit LineReader(QByteArray bytes);
  // The next line into line; false at the end.
  bool Next(QString& line);
  qsizetype LineCount() const;
  bool IsUtf8() const { return utf8_; }

 private:
  QByteArray bytes_;
  qsizetype at_ = 0;
  bool utf8_ = true;
};

// Strict UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(const char* data, qsizetype size);

// Writes DatabasePath() through a temporary file beside it; only when all of
// it is on disk is the previous file kept as BackupPath() and replaced, so a
// crash or full disk at any moment leaves a complete "Library.db".
class Writer {
 public:
  Writer();
  // Removes the temporary file unless Commit succeeded.
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  bool Write(const QByteArray& bytes);
  qint64 Written() const { return written_; }
  bool Commit();

 private:
  QString temporary_;
  int fd_ = -1;
  qint64 written_ = 0;
  bool failed_ = false;
  bool committed_ = false;
};

bool WriteAtomically(const QByteArray& bytes);

// Testing seam: called after the temporary file is written and before it
// replaces the library file; returning false simulates the process dying there.
void SetBeforeReplaceHookForTest(bool (*hook)());

}  // namespace LibraryFile
