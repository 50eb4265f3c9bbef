#pragma once
// Reads "Library.db" into the library browser at start (on TImportThread) and
// when the browse layout changes (on the GUI thread). Each line is mapped to
// its library root, made into a song and filed under the categories of the
// layout; the import moves ImportState along.

#include <QString>
#include <QStringList>
#include <memory>
#include <thread>

#include "core/TSong.h"
#include "library/ImportChunks.h"

class ImportSongStop;
class ImportSource;
class ImportState;
class LibraryTarget;
struct LibraryLine;

struct LibraryImportInput {
  QStringList rootPaths;  // every root, checked or not (same order as rootNames)
  QStringList rootNames;
  QStringList rowCaptions;  // the roots list's rows: sub-library i is row i
  int sortMode = 7;
  bool firstLetterToUppercase = false;
  QString libraryPath;  // "" for DATADIR/Library.db
};

class LibraryImport {
 public:
  // songStop: the player's side of a re-import; all outlive the import.
  LibraryImport(ImportState& state, LibraryTarget& target, ImportSongStop& songStop);
  ~LibraryImport();

  void ImportLibrary(const LibraryImportInput& input);
  // Opens the library file and starts parsing all of its lines on worker
  // threads now, for an ImportLibrary with the same input to come (the player
  // parses while its window is built). An import with another input, or none
  // at all, drops what was parsed.
  void ParseAhead(const LibraryImportInput& input);

  // The main window's first showing with no library root: the player is ready
  // at once and an old library file is put aside as the backup. True when an
  // import is needed instead.
  static bool NeedsImport(ImportState& state, int rootCount);

  int ImportedSongs() const { return imported_; }

  // Threads that parse lines beside the importing thread.
  static int WorkerThreads();
  static constexpr int kMaxWorkerThreads = 3;

  // The song of one parsed line, filed under category (its root's name).
  static TSongPtr SongFromLine(const LibraryLine& line, const QString& category);

 private:
  // A line of the library file seldom takes more bytes: songs guessed from
  // the file's size are rather too few than too many.
  static constexpr qsizetype kLineBytesAtMost = 200;

  static QString LibraryPath(const LibraryImportInput& input);
  static ImportChunks::Setup ParseSetup(const LibraryImportInput& input, bool parseAll);
  // What ParseAhead parsed when it fits this import, else null; either way
  // it is no longer kept.
  std::unique_ptr<ImportSource> TakeParsedAhead(const LibraryImportInput& input, const QString& path);
  // Waits until the parse begun ahead has cut the file into chunks and started its workers.
  void WaitForParseAhead();

  ImportState& state_;
  LibraryTarget& target_;
  ImportSongStop& songStop_;
  int imported_ = 0;
  std::unique_ptr<ImportSource> ahead_;
  LibraryImportInput aheadInput_;
  bool aheadDetailed_ = false;
  // Cuts the file parsed ahead into chunks (a page fault every chunk's end)
  // and starts the workers, away from the caller's thread; it ends then.
  std::thread aheadStarter_;
};
