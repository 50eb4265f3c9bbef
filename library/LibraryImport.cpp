#include "library/LibraryImport.h"

#include <QThread>
#include <algorithm>
#include <exception>
#include <system_error>
#include <vector>

#include "core/DisplayNames.h"
#include "core/TSong.h"
#include "library/ImportChunks.h"
#include "library/ImportSongStop.h"
#include "library/ImportSource.h"
#include "library/ImportState.h"
#include "library/LibraryCategories.h"
#include "library/LibraryFile.h"
#include "library/LibraryTarget.h"
#include "library/MalformedLineLog.h"
#include "platform/log/Log.h"
#include "platform/text/TextCodec.h"

LibraryImport::LibraryImport(ImportState& state, LibraryTarget& target, ImportSongStop& songStop)
    : state_(state), target_(target), songStop_(songStop) {}

LibraryImport::~LibraryImport() { WaitForParseAhead(); }

void LibraryImport::WaitForParseAhead() {
  if (aheadStarter_.joinable()) aheadStarter_.join();
}

TSongPtr LibraryImport::SongFromLine(const LibraryLine& line, const QString& category) {
  auto song = std::make_shared<TSong>(line.title, line.artist, line.album, line.fileName, line.genre,
                                      line.year, line.track, category, line.duration, line.rating);
  song->GainFactor = line.gainFactor;
  return song;
}

int LibraryImport::WorkerThreads() {
  // Beside the importing thread, which files the songs (and parses what no
  // worker has begun); a few are enough to keep the filing fed.
  return std::clamp(QThread::idealThreadCount() - 1, 0, kMaxWorkerThreads);
}

bool LibraryImport::NeedsImport(ImportState& state, int rootCount) {
  if (rootCount > 0) return true;
  LibraryFile::KeepOnlyAsBackup();
  state.libraryComplete = true;
  state.SetImportState(ImportState::kApplicationReady);
  return false;
}

QString LibraryImport::LibraryPath(const LibraryImportInput& input) {
  return input.libraryPath.isEmpty() ? LibraryFile::DatabasePath() : input.libraryPath;
}

ImportChunks::Setup LibraryImport::ParseSetup(const LibraryImportInput& input, bool parseAll) {
  return {
      input.rootPaths, input.rootNames, input.sortMode, Log::detailedEnabled(), input.firstLetterToUppercase,
      parseAll};
}

void LibraryImport::ParseAhead(const LibraryImportInput& input) {
  if (input.rootPaths.isEmpty()) return;
  WaitForParseAhead();
  aheadInput_ = input;
  aheadDetailed_ = Log::detailedEnabled();
  ahead_ = std::make_unique<ImportSource>(LibraryPath(input));
  // An unreadable file is left to the import, which says why.
  if (!ahead_->ReadError().isEmpty()) return;
  // The caller (the window being built) does not wait for the cutting; the
  // import takes the chunks once it is done. Without a thread, or should
  // cutting fail, the import parses the file itself.
  try {
    aheadStarter_ = std::thread(
        [source = ahead_.get(), setup = ParseSetup(input, true), workers = WorkerThreads()]() mutable {
          try {
            source->StartParsing(std::move(setup), workers);
          } catch (const std::exception&) {
            // No chunks: the import parses the file itself.
          }
        });
  } catch (const std::system_error&) {
    ahead_.reset();
  }
}

std::unique_ptr<ImportSource> LibraryImport::TakeParsedAhead(const LibraryImportInput& input,
                                                             const QString& path) {
  WaitForParseAhead();
  std::unique_ptr<ImportSource> ahead = std::move(ahead_);
  // Parsed for this very import only: the same file, roots and layout, and
  // the same detailed log (which the parse keeps titles for).
  const bool same = ahead && ahead->Chunks() != nullptr && ahead->Path() == path &&
                    aheadInput_.rootPaths == input.rootPaths && aheadInput_.rootNames == input.rootNames &&
                    aheadInput_.sortMode == input.sortMode &&
                    aheadInput_.firstLetterToUppercase == input.firstLetterToUppercase &&
                    aheadDetailed_ == Log::detailedEnabled();
  return same ? std::move(ahead) : nullptr;
}

void LibraryImport::ImportLibrary(const LibraryImportInput& input) {
  Log::MethodScope scope(QStringLiteral("ImportLibrary"));
  imported_ = 0;
  state_.importRunning = true;
  state_.libraryComplete = false;
  target_.PrepareLayout(SortModeShowsSubItems(input.sortMode), SortModeShowsCovers(input.sortMode),
                        SortModeGrouped(input.sortMode));
  const QStringList& roots = input.rootPaths;
  Log::message(QStringLiteral("ImportLibrary: Roots defined <%1>").arg(roots.size()));
  if (roots.isEmpty()) {
    WaitForParseAhead();
    ahead_.reset();
    Log::message(QStringLiteral("ImportLibrary: Done - Nothing to import"));
    state_.libraryComplete = true;
    state_.importRunning = false;
    return;
  }

  const QString path = LibraryPath(input);
  std::unique_ptr<ImportSource> source = TakeParsedAhead(input, path);
  const bool parsedAhead = source != nullptr;
  if (!parsedAhead) source = std::make_unique<ImportSource>(path);
  const bool readFailed = !source->ReadError().isEmpty();
  if (readFailed)
    Log::error(QStringLiteral("ImportLibrary: Unable to read <%1>: %2").arg(path, source->ReadError()));
  // The lines are parsed into songs on worker threads, chunk by chunk, from
  // here on (or since the player started), and filed below in file order;
  // every log line and the stop test keep to the order of the lines.
  // The target may make memory ready for the songs while the lines are
  // counted; a guess from the size low rather than high.
  target_.ExpectSongs(source->Text().size() / kLineBytesAtMost);
  ImportChunks& chunks =
      parsedAhead ? *source->Chunks() : source->StartParsing(ParseSetup(input, false), WorkerThreads());
  const qsizetype lineCount = chunks.LineCount();
  if (lineCount == 0) {
    target_.ExpectSongs(0);
    if (readFailed) {
      // An unreadable file is not an empty library: scanning now would write a
      // new file over songs that may still be readable at the next start.
      Log::message(QStringLiteral("ImportLibrary: Done"));
      state_.SetImportState(ImportState::kImportDone);
      state_.importRunning = false;
      return;
    }
    Log::message(QStringLiteral("ImportLibrary: No library, but roots defined - Must be first time"));
    state_.importRunning = false;
    state_.SetImportState(ImportState::kRefreshAll);
    return;
  }

  songStop_.StopCurrentSongForImport();
  SetFirstLetterToUppercase(input.firstLetterToUppercase);
  Log::message(QStringLiteral("ImportLibrary: setFirstLetterToUppercase=%1")
                   .arg(input.firstLetterToUppercase ? QStringLiteral("True") : QStringLiteral("False")));
  for (const QString& caption : input.rowCaptions) target_.AddSubLibrary(caption, -1);

  if (state_.importStopRequested) {
    // The exit came while the file was being opened: starting now would undo its state 1.
    target_.ExpectSongs(0);
    Log::message(QStringLiteral("ImportLibrary: Done"));
    state_.importRunning = false;
    return;
  }
  Log::message(QStringLiteral("ImportLibrary: Songs in library <%1>").arg(lineCount));
  state_.SetImportState(ImportState::kImporting);

  int lineNumber = 0;
  qsizetype windows1252Lines = 0;
  bool cut = false;
  MalformedLineLog complaints(QStringLiteral("ImportLibrary"));
  // A run of lines filed under the same categories goes to the target in one
  // call; its lines stay (for their texts) until the run is filed. A line with
  // something to log (a complaint, the detailed log) files what came before it
  // first, so the log keeps the order of song-by-song filing.
  std::vector<TSongPtr> runSongs;
  std::vector<const ImportedLine*> runLines;
  const auto fileRun = [&] {
    if (runLines.empty()) return;
    const ImportedLine& head = *runLines.front();
    try {
      target_.FileSongs(head.category, head.subCategory, runSongs);
      imported_ += int(runSongs.size());
    } catch (const std::exception&) {
      // Songs taken over were filed; the rest go one by one, so a failing line is named.
      for (size_t i = 0; i < runSongs.size(); ++i) {
        try {
          if (runSongs[i]) target_.AddSong(head.category, head.subCategory, runSongs[i], false);
          ++imported_;
        } catch (const std::exception& error) {
          complaints.Report(
              QStringLiteral("Error importing library record <%1>: %2")
                  .arg(ImportChunks::LineText(runLines[i]->bytes), QString::fromUtf8(error.what())));
        }
      }
    }
    runSongs.clear();
    runLines.clear();
  };
  target_.BeginFiling(int(lineCount));
  for (int c = 0; c < chunks.Count() && !cut; ++c) {
    ImportChunk& chunk = chunks.Take(c);
    auto complaint = chunk.complaints.begin();
    auto note = chunk.notes.begin();
    for (ImportedLine& line : chunk.lines) {
      if (line.windows1252) ++windows1252Lines;
      // A song's note is its title, a line's without one why it failed.
      const QString* noted = line.noted ? &*note++ : nullptr;
      const bool failed = noted && !line.song;
      // A run is filed before the next line's stop test, which may then see what its filing did.
      if (line.run > 0 || !line.song || line.complaints > 0 || failed) fileRun();
      if (state_.Value() != ImportState::kImporting || state_.importStopRequested) {
        cut = true;
        break;
      }
      ++lineNumber;
      for (int i = 0; i < line.complaints; ++i, ++complaint)
        complaints.Report(complaint->Message(lineNumber));
      if (failed) complaints.Report(*noted);
      if (!line.song) continue;
      const bool detailed = Log::detailedEnabled();
      // Built only when written: a text per song would cost the import as much as its parse.
      if (detailed)
        Log::detail(QStringLiteral("ImportLibrary: Creating songs <%1>").arg(noted ? *noted : QString()));
      runLines.push_back(&line);
      runSongs.push_back(std::move(line.song));
      if (detailed) fileRun();
    }
    fileRun();
    chunks.Release(c);
  }
  chunks.Stop();
  target_.EndFiling();
  complaints.Close();
  if (windows1252Lines > 0) {
    Log::message(QStringLiteral("ImportLibrary: %1 lines of <%2> read as Windows-1252")
                     .arg(windows1252Lines)
                     .arg(path));
  }
  Log::message(QStringLiteral("ImportLibrary: Done"));
  state_.libraryComplete = !cut;
  state_.SetImportState(ImportState::kImportDone);
  state_.importRunning = false;
}
