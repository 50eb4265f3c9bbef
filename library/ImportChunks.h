#pragma once
// The library file cut into chunks of whole lines that worker threads turn
// into songs while the import files the chunks before them. Each line is
// parsed, mapped to its root, made into a song and given its categories
// exactly as the import would do it line by line; what the import must do in
// file order (logging, filing, stopping) is left to it.
//
// Threads: the workers start at once; they only read the file's bytes and
// the set-up and write their own chunk (nothing they do depends on global
// settings); the importing thread takes chunks in order with Take, which
// parses a chunk itself when no worker has begun it. The songs are made in
// the parsing thread's huge-page slab (HugePageSlabs).

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/TSong.h"
#include "library/LibraryFile.h"

struct LineMemo;

// One line of the file, ready to be filed.
struct ImportedLine {
  QByteArrayView bytes;  // the line in the file
  TSongPtr song;         // none: the line is skipped
  QString category, subCategory;
  int complaints = 0;  // how many of the chunk's complaints are this line's
  // On the first song of a run of lines filed under the same root and
  // categories: the length of the run, else 0.
  int run = 0;
  bool windows1252 = false;
  // The chunk's notes hold a text for this line: the title as read with a
  // song (for the detailed log), why handling the line failed without one.
  bool noted = false;
};

struct ImportChunk {
  qsizetype begin = 0, end = 0;  // bytes of the file
  std::vector<ImportedLine> lines;
  std::vector<LibraryFile::LineComplaint> complaints;  // in line order
  // In line order, one for each noted line: few lines have a note, and a
  // library's worth of lines is many pages less without two texts apiece.
  std::vector<QString> notes;
};

class ImportChunks {
 public:
  struct Setup {
    QStringList rootPaths, rootNames;
    int sortMode = 7;
    bool detailedLog = false;
    bool firstLetterToUppercase = false;  // what display names are made with
    // Every chunk is parsed at once instead of only kAhead beyond the one
    // being filed: the lines are parsed before the import begins.
    bool parseAll = false;
  };

  // bytes: the file after its byte order mark; it must outlive this object.
  // workers: threads beside the caller's (0 parses everything in Take).
  ImportChunks(QByteArrayView bytes, Setup setup, int workers);
  // Stops the workers and waits for them.
  ~ImportChunks();
  ImportChunks(const ImportChunks&) = delete;
  ImportChunks& operator=(const ImportChunks&) = delete;

  int Count() const { return int(chunks_.size()); }
  // The file's lines, as LibraryFile::LineReader counts them; the workers
  // count their share of the chunks first.
  qsizetype LineCount();
  // Chunk index parsed; waits for the worker that has it.
  ImportChunk& Take(int index);
  // Once the chunk has been filed: hands its list of lines on to a later
  // chunk, or frees it (parseAll: keeps it until this object goes), and
  // frees what else it holds.
  void Release(int index);
  // No worker begins another chunk or line; parsed chunks stay.
  void Stop();

  // A line's bytes as text, for the log.
  static QString LineText(QByteArrayView bytes);

  // A chunk of about this many bytes gives each worker thread enough lines
  // to keep it busy between hand-overs.
  static constexpr qsizetype kChunkBytes = 128 * 1024;
  // Chunks parsed ahead of the one being filed, at most (unless parseAll).
  static constexpr int kAhead = 16;

 private:
  // Counts the lines of chunks nobody has counted yet.
  void CountChunks();
  // Counts, then claims and parses chunks until none is left.
  void Work();
  // Claims chunk index when nobody has; false when somebody has.
  bool Claim(int index);
  // Claims and parses the first unclaimed chunk within kAhead of index, the
  // one being filed; false when there is none.
  bool ParseOneAhead(int index);
  // Parses chunk index, claimed ahead of the filing, and marks it parsed or
  // failed.
  void ParseClaimed(int index);
  void Parse(ImportChunk& chunk);
  void ParseLine(QByteArrayView bytes, ImportChunk& chunk, LineMemo& memo);
  // The root holding a path (first in list order), -1 for none; the root of
  // the line before is tried first when no root lies within another.
  int RootOf(QByteArrayView fileNameUtf8, int& memo) const;

  QByteArrayView bytes_;
  Setup setup_;
  std::vector<QByteArray> rootPrefixes_;  // UTF-8, each ending in "/"; "" never holds
  bool useMemo_ = true;
  std::vector<ImportChunk> chunks_;
  int ahead_ = kAhead;  // chunks parsed ahead of the one being filed, at most

  std::atomic<int> nextToCount_{0};
  std::atomic<int> nextUnclaimed_{0};
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::condition_variable parsed_;
  // Guarded by mutex_:
  enum : char { kWaiting, kParsed, kFailed };
  std::vector<char> ready_;
  int released_ = 0;  // chunks filed and released
  std::vector<qsizetype> lineCounts_;
  int counted_ = 0;
  std::vector<std::thread> workers_;
};
