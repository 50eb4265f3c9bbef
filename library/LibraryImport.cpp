#include "library/LibraryImport.h"

#include <QFile>
#include <exception>

#include "core/DisplayNames.h"
#include "core/TSong.h"
#include "library/ImportState.h"
#include "library/LibraryCategories.h"
#include "library/LibraryFile.h"
#include "library/LibraryTarget.h"
#include "library/MalformedLineLog.h"
#include "library/MusicRootPos.h"
#include "platform/log/Log.h"

namespace {
// Consecutive lines mostly share a root, so the last root is tried first. That
// shortcut is only sound when no root lies inside another one.
bool rootsNested(const QStringList& roots) {
  for (const QString& a : roots) {
    for (const QString& b : roots) {
      if (&a != &b && RootHoldsPath(a, b)) return true;
    }
  }
  return false;
}
}  // namespace

LibraryImport::LibraryImport(ImportState& state, LibraryTarget& target) : state_(state), target_(target) {}

TSongPtr LibraryImport::SongFromLine(const LibraryLine& line, const QString& category) {
  auto song = std::make_shared<TSong>(line.title, line.artist, line.album, line.fileName, line.genre,
                                      line.year, line.track, category, line.duration, line.rating);
  song->GainFactor = line.gainFactor;
  return song;
}

bool LibraryImport::NeedsImport(ImportState& state, int rootCount) {
  if (rootCount > 0) return true;
  LibraryFile::KeepOnlyAsBackup();
  state.libraryComplete = true;
  state.SetImportState(ImportState::kApplicationReady);
  return false;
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
    Log::message(QStringLiteral("ImportLibrary: Done - Nothing to import"));
    state_.libraryComplete = true;
    state_.importRunning = false;
    return;
  }

  const QString path = input.libraryPath.isEmpty() ? LibraryFile::DatabasePath() : input.libraryPath;
  QByteArray bytes;
  bool readFailed = false;
  QFile file(path);  // open (and mapped) while the lines are read
  if (file.exists()) {
    if (file.open(QIODevice::ReadOnly)) {
      // Mapped, the file's pages are shared with the page cache instead of
      // copied into fresh memory, which a large library would notice at start.
      const uchar* mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr;
      bytes = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(file.size()))
                     : file.readAll();
    } else {
      Log::error(QStringLiteral("ImportLibrary: Unable to read <%1>: %2").arg(path, file.errorString()));
      readFailed = true;
    }
  }
  LibraryFile::LineReader reader(std::move(bytes));
  const qsizetype lineCount = reader.LineCount();
  if (lineCount == 0) {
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

  if (stopCurrentSong) stopCurrentSong();
  setFirstLetterToUppercase = input.firstLetterToUppercase;
  Log::message(QStringLiteral("ImportLibrary: setFirstLetterToUppercase=%1")
                   .arg(input.firstLetterToUppercase ? QStringLiteral("True") : QStringLiteral("False")));
  for (const QString& caption : input.rowCaptions) target_.AddSubLibrary(caption, -1);

  if (state_.importStopRequested) {
    // The exit came while the file was being opened: starting now would undo its state 1.
    Log::message(QStringLiteral("ImportLibrary: Done"));
    state_.importRunning = false;
    return;
  }
  Log::message(QStringLiteral("ImportLibrary: Songs in library <%1>").arg(lineCount));
  state_.SetImportState(ImportState::kImporting);

  const bool useMemo = !rootsNested(roots);
  int memo = 0;
  QString memoPrefix = roots.at(0) + QLatin1Char('/');
  int lineNumber = 0;
  bool cut = false;
  QString category, subCategory;
  LibraryLine previous;
  QString line;
  MalformedLineLog complaints(QStringLiteral("ImportLibrary"));
  while (reader.Next(line)) {
    if (state_.Value() != ImportState::kImporting || state_.importStopRequested) {
      cut = true;
      break;
    }
    ++lineNumber;
    try {
      std::optional<LibraryLine> parsed = LibraryFile::ParseLine(line, lineNumber, &previous, &complaints);
      if (!parsed) continue;
      previous = *parsed;
      int root = memo;
      if (!useMemo || !parsed->fileName.startsWith(memoPrefix)) {
        root = GetMusicRootPos(parsed->fileName, roots);
        if (root < 0) continue;  // under no root: a streaming link or a root since deleted
        memo = root;
        memoPrefix = roots.at(root) + QLatin1Char('/');
      }
      // Built only when written: a text per song would cost the import as much as its parse.
      if (Log::detailedEnabled())
        Log::detail(QStringLiteral("ImportLibrary: Creating songs <%1>").arg(parsed->title));
      const TSongPtr song = SongFromLine(*parsed, input.rootNames.at(root));
      category.clear();
      subCategory.clear();
      GetCategories(input.sortMode, category, subCategory, *song);
      target_.AddSong(category, subCategory, song, false);
      ++imported_;
    } catch (const std::exception& error) {
      complaints.Report(QStringLiteral("Error importing library record <%1>: %2")
                            .arg(line, QString::fromUtf8(error.what())));
    }
  }
  complaints.Close();
  if (reader.Windows1252Lines() > 0) {
    Log::message(QStringLiteral("ImportLibrary: %1 lines of <%2> read as Windows-1252")
                     .arg(reader.Windows1252Lines())
                     .arg(path));
  }
  Log::message(QStringLiteral("ImportLibrary: Done"));
  state_.libraryComplete = !cut;
  state_.SetImportState(ImportState::kImportDone);
  state_.importRunning = false;
}
