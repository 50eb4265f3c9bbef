#pragma once
// The library file "Library.db": one song per line, ten fields joined by
// "}|{" (older files "###"), CR LF after every line, no header, UTF-8.
// Readers take CR LF, LF and CR alike as line ends and decide the encoding
// line by line, so a file that mixes old Windows-1252 lines with new UTF-8
// ones keeps both.
// Formatting and parsing are plain functions over text so they can be tested
// and fed broken input; writing is atomic and keeps one backup generation.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

class MalformedLineLog;
class TSong;

// One line as read, before it is mapped to a root and made into a song.
struct LibraryLine {
  QString title, artist, album, fileName, genre, year, track;
  int rating = 0;
  int duration = 0;
  qint16 gainFactor = -1;
};

// One line as read from valid UTF-8, its texts still in the line's bytes.
struct LibraryLineUtf8 {
  QByteArrayView title, artist, album, fileName, genre, year, track;
  int rating = 0;
  int duration = 0;
  qint16 gainFactor = -1;
};

namespace LibraryFile {

// What is wrong with one line; the log names the line by its number, which
// is known only to whoever reads the lines in order.
struct LineComplaint {
  enum Kind { kNoSeparator, kTooFewFields, kBadRating, kBadDuration, kBadGain };
  Kind kind;
  QString text;  // the number's text, for the number kinds
  QString Message(int lineNumber) const;
};

// The reader keeps at most this many characters of a field; the writer and
// the song factory cut texts to it, so what is filed survives the next start.
inline constexpr int kMaxFieldText = 9999;
// Numbers outside these ranges read as their defaults.
inline constexpr int kMaxRating = 5;
inline constexpr int kMaxDuration = 99999;

// Cuts text to kMaxFieldText characters (never inside a surrogate pair);
// true when it was longer.
bool CutField(QString& text);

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
// line in the log when it is malformed; nullopt for a skipped line. A number
// that does not parse or lies out of range is logged and read as its default;
// the line is kept. previous: the line read before; fields equal to its fields
// share their text (a library lists an album's songs together), which saves
// memory. complaints: where malformed lines are reported (logged when none).
std::optional<LibraryLine> ParseLine(QStringView line, int lineNumber, const LibraryLine* previous = nullptr,
                                     MalformedLineLog* complaints = nullptr);

// The same rules, the complaints handed back instead of logged.
std::optional<LibraryLine> ParseLine(QStringView line, std::vector<LineComplaint>& complaints,
                                     const LibraryLine* previous = nullptr);
// The same rules over a line of valid UTF-8 of at most kMaxFieldText bytes
// (so no field is long enough to be cut), without decoding it.
std::optional<LibraryLineUtf8> ParseLineUtf8(QByteArrayView line, std::vector<LineComplaint>& complaints);

// The file's text: UTF-8 (with or without BOM), else Windows-1252.
QString DecodeFile(const QByteArray& bytes);

// The file's lines without their line ends, decoded one at a time, so a large
// file is never held twice. A leading BOM is skipped; each line is UTF-8 when
// its bytes are valid UTF-8, else Windows-1252.
class LineReader {
 public:
  explicit LineReader(QByteArray bytes);
  // The next line into line; false at the end.
  bool Next(QString& line);
  qsizetype LineCount() const;
  // Lines read so far that were not valid UTF-8.
  qsizetype Windows1252Lines() const { return legacyLines_; }

 private:
  QByteArray bytes_;
  qsizetype start_ = 0;
  qsizetype at_ = 0;
  qsizetype legacyLines_ = 0;
};

// Strict UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(const char* data, qsizetype size);

// Writes DatabasePath() through a temporary file beside it; only when all of
// it is on disk is the previous file kept as BackupPath() and replaced. Every
// step is a rename onto a name, so a crash or full disk at any moment leaves
// a complete generation under "Library.db" and under "Library.backup".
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
  // Names the library file on standard error, once: the log may not be saved either.
  void notSaved(const QString& reason);

  QString temporary_;
  int fd_ = -1;
  qint64 written_ = 0;
  bool failed_ = false;
  bool committed_ = false;
  bool saidNotSaved_ = false;
};

bool WriteAtomically(const QByteArray& bytes);

// Moves "Library.db" to "Library.backup" (the older backup is replaced in
// the same step); used when no new library file follows.
void KeepOnlyAsBackup();

// Testing seam: called at each step of a write ("piece written", "synced",
// "backup staged", "backup replaced", "library replaced"); returning false
// simulates the process dying there.
void SetStepHookForTest(bool (*hook)(const char* step));

}  // namespace LibraryFile
