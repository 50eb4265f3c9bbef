#include "library/LibraryScan.h"

#include <QFile>
#include <QFileInfo>

#include "core/CompanionFolderCache.h"
#include "core/FileSizeCaps.h"
#include "core/LibraryScanMode.h"
#include "core/ProcessValues.h"
#include "core/Translator.h"
#include "library/FoundSongMaker.h"
#include "library/ImportState.h"
#include "library/LibraryCategories.h"
#include "library/LibraryExport.h"
#include "library/LibraryFile.h"
#include "library/LibraryImport.h"
#include "library/LibraryScanPartners.h"
#include "library/LibraryTarget.h"
#include "library/MalformedLineLog.h"
#include "library/MusicRootPos.h"
#include "library/MusicRoots.h"
#include "library/ScanSongCreator.h"
#include "platform/files/RegularFile.h"
#include "platform/log/Log.h"

namespace {
// A walk's songs, named after the roots as they were when it began: the list
// may change on the GUI thread meanwhile.
class RootSongMaker final : public FoundSongMaker {
 public:
  RootSongMaker(ScanSongCreator& create, QStringList rootPaths, QStringList rootNames,
                const std::atomic<bool>& stop)
      : create_(create), rootPaths_(std::move(rootPaths)), rootNames_(std::move(rootNames)), stop_(stop) {}

  TSongPtr MakeSong(const QString& root, const QString& path) override {
    const int at = rootPaths_.indexOf(root);
    return create_.CreateSong(path, root, at >= 0 ? rootNames_.at(at) : MusicRoots::kUnknown, stop_);
  }

 private:
  ScanSongCreator& create_;
  const QStringList rootPaths_;
  const QStringList rootNames_;
  const std::atomic<bool>& stop_;
};
}  // namespace

LibraryScan::LibraryScan(LibraryTarget& library, ImportState& importState, const MusicRoots& roots,
                         LibraryScanPartners& partners, ScanSongCreator& createSong, QObject* parent)
    : QObject(parent),
      library_(library),
      importState_(importState),
      roots_(roots),
      partners_(partners),
      createSong_(createSong) {}

LibraryScan::~LibraryScan() { StopAndWait(); }

bool LibraryScan::StopAndWait(QDeadlineTimer deadline) {
  if (!thread_) return true;
  stopped_ = true;
  ++generation_;  // what the walk has handed over and is not yet delivered is dropped
  stopTagReads_ = true;
  thread_->RequestStop();
  const bool ended = thread_->wait(deadline);
  if (ended) {
    thread_.reset();
  } else {
    // Destroying a running thread would abort the process: it is let go, and
    // the process's end ends it. What it reaches here outlives it, as the
    // player's exit never destroys the library.
    Log::error(QStringLiteral("FindSongs: The walk did not stop in time - left to the end of the process"));
    (void)thread_.release();
    (void)maker_.release();
  }
  LibraryScanMode = 0;
  return ended;
}

bool LibraryScan::FindSongs(const QString& mode, int rowIndex) {
  Log::message(QStringLiteral("FindSongs(%1)").arg(mode));
  if (thread_) {
    Log::message(QStringLiteral("FindSongs: A scan runs already"));
    return false;
  }
  partners_.StopReaders();
  // The folders are walked afresh: so are the covers and graphics beside the songs.
  CompanionFolderCache::Forget();
  const QStringList roots = roots_.GetRootPaths(true);
  const bool all = mode == QLatin1String("All");
  const bool refresh = mode == QLatin1String("Refresh_All");
  if (all || refresh) {
    Log::message(
        QStringLiteral("FindSongs: %1 Roots <%2>").arg(all ? "Rebuild" : "Refresh").arg(roots.size()));
    if (roots.isEmpty()) return false;
  }
  mode_ = refresh ? 2 : 1;
  fullRebuild_ = all;
  stopped_ = false;
  // A rebuild refills a library its caller has emptied: until the walk has
  // ended, the library file on disk holds more than the library in memory.
  completeBefore_ = importState_.libraryComplete;
  if (!refresh) importState_.libraryComplete = false;
  LibraryScanMode = mode_;
  partners_.ClearSongList();
  library_.BeginUpdate();
  if (all) {
    for (const QString& caption : roots_.RowCaptions()) library_.AddSubLibrary(caption, -1);
  } else if (!refresh) {
    library_.AddSubLibrary(roots_.GetRootName(mode), rowIndex);
  }
  scannedRoots_ = all || refresh ? roots : QStringList{mode};
  start(scannedRoots_, refresh);
  if (refresh) {
    // Gathered while the walk lists the first folders.
    std::vector<TSongPtr> known = library_.GetAllSongs();
    std::erase_if(known, [](const TSongPtr& song) { return song->IsSpotify(); });
    thread_->GiveKnown(std::move(known));
  }
  Log::message(refresh ? QStringLiteral("FindSongs: Refresh started")
               : all   ? QStringLiteral("FindSongs: Rebuild started")
                       : QStringLiteral("FindSongs: Rebuild started of path <%1>").arg(mode));
  return true;
}

void LibraryScan::start(const QStringList& roots, bool refresh) {
  stopTagReads_ = false;
  // No walk runs here: the last one's maker is free to go.
  maker_ = std::make_unique<RootSongMaker>(createSong_, roots_.GetRootPaths(true), roots_.GetRootNames(true),
                                           stopTagReads_);
  thread_ = std::make_unique<TFileScannerThread>(roots, TFileScannerThread::MediaMasks(), maker_.get(), refresh);
  if (tagReaders_ > 0) thread_->SetTagReaders(tagReaders_);
  // Deliveries of a walk that was stopped meanwhile are told apart by its generation.
  const quint64 generation = ++generation_;
  connect(
      thread_.get(), &TFileScannerThread::FilesFound, this,
      [this, generation](const QVector<FoundFile>& batch) {
        if (generation == generation_) filesFound(batch);
      },
      Qt::QueuedConnection);
  connect(
      thread_.get(), &TFileScannerThread::ScanDone, this,
      [this, generation](const ScanOutcome& outcome) {
        if (generation == generation_) scanDone(outcome);
      },
      Qt::QueuedConnection);
  thread_->start();
}

bool LibraryScan::fileSong(const FoundFile& file) {
  // A name with a line break or the field separator could not be written to
  // the library file, so the song would vanish at the next start.
  if (!LibraryFile::CanStoreFileName(file.path)) {
    Log::error(QStringLiteral("FindSongs: File name cannot be stored in the library <%1>").arg(file.path));
    return false;
  }
  if (!file.song) {
    Log::error(
        QStringLiteral("CreateSong(%1, %2). FILE NOT FOUND... maybe funny chars").arg(file.root, file.path));
    return false;
  }
  // A refresh never files a second copy of a song the library holds. (A
  // rebuild starts from an emptied library, and asking the tree per file
  // would walk it once per song.)
  if (mode_ == 2 && library_.GetSong(file.path)) return false;
  QString category, subCategory;
  GetCategories(partners_.SortMode(), category, subCategory, *file.song);
  library_.AddSong(category, subCategory, file.song, false);
  if (Log::detailedEnabled()) Log::detail(QStringLiteral("Song added to library: <%1>").arg(file.path));
  return true;
}

void LibraryScan::filesFound(const QVector<FoundFile>& batch) {
  if (ApplicationClosing || stopped_) return;
  // A refresh collects its new files and files them at the end, with the removals.
  if (mode_ == 2) {
    for (const FoundFile& file : batch) pendingNew_.append(file);
    return;
  }
  for (const FoundFile& file : batch) fileSong(file);
}

bool LibraryScan::applyRefresh(const ScanOutcome& outcome) {
  // A song is gone only when its folder was listed and lacks the file; a file
  // the walk cannot reach (no media type, a root since moved) is no change.
  QStringList gone;
  int kept = 0;
  for (const QString& path : outcome.missingPaths) {
    // Only a file keeps its song: a folder now of the same name is no song to play.
    if (const QFileInfo info(path); info.exists() && !info.isDir()) continue;
    if (outcome.Unlisted(path)) {
      ++kept;
      continue;
    }
    gone.append(path);
  }
  if (kept > 0) {
    Log::message(
        QStringLiteral("Refresh: kept %1 songs of roots and folders that are not available").arg(kept));
  }
  const qsizetype changes = pendingNew_.size() + gone.size();
  if (changes == 0) return false;
  Log::message(QStringLiteral("Found %1 changes while refreshing").arg(changes));
  // What was found may still leave the library as it was: a name the file
  // cannot hold, or the song sounding now whose file is gone.
  bool changed = false;
  partners_.LockQueue();
  for (const FoundFile& file : pendingNew_) {
    changed = fileSong(file) || changed;
    Log::detail(QStringLiteral("Song added <%1>").arg(file.path));
  }
  for (const QString& path : gone) {
    const TSongPtr song = library_.GetSong(path);
    if (!song || partners_.IsCurrentSong(song)) continue;
    partners_.RemoveFromQueue(song);
    QString category, subCategory;
    GetCategories(partners_.SortMode(), category, subCategory, *song);
    changed = library_.RemoveSong(category, subCategory, song, true) || changed;
    Log::detail(QStringLiteral("Song removed <%1>").arg(path));
  }
  partners_.UnlockQueue();
  return changed;
}

void LibraryScan::keepUnlistedSongs(const ScanOutcome& outcome) {
  // The rebuild's caller emptied the library; the songs of what the walk could
  // not list come back from the library file, which still holds them.
  const QString path = LibraryFile::DatabasePath();
  RegularFile::Result file = RegularFile::Read(path, FileSizeCaps::kLibrary);
  if (!file.read()) {
    if (file.refused()) Log::error(QStringLiteral("FindSongs: ") + RegularFile::RefusalText(path, file));
    return;
  }
  LibraryFile::LineReader reader(std::move(file.bytes));
  const QStringList rootPaths = roots_.GetRootPaths(true);
  const QStringList rootNames = roots_.GetRootNames(true);
  const int sortMode = partners_.SortMode();
  MalformedLineLog complaints(QStringLiteral("FindSongs"));
  QString line;
  int lineNumber = 0;
  int kept = 0;
  while (reader.Next(line)) {
    const std::optional<LibraryLine> parsed =
        LibraryFile::ParseLine(line, ++lineNumber, nullptr, &complaints);
    if (!parsed || !outcome.Unlisted(parsed->fileName)) continue;
    const int root = GetMusicRootPos(parsed->fileName, rootPaths);
    if (root < 0 || GetMusicRootPos(parsed->fileName, scannedRoots_) < 0 ||
        library_.GetSong(parsed->fileName)) {
      continue;
    }
    const TSongPtr song = LibraryImport::SongFromLine(*parsed, rootNames.value(root));
    QString category, subCategory;
    GetCategories(sortMode, category, subCategory, *song);
    library_.AddSong(category, subCategory, song, false);
    ++kept;
  }
  complaints.Close();
  Log::message(
      QStringLiteral("FindSongs: Kept %1 songs of roots and folders that are not available").arg(kept));
}

void LibraryScan::scanDone(const ScanOutcome& outcome) {
  // The walk's thread still lets go of what it held (a refresh's known
  // songs): it is joined once the outcome is filed, not before.
  const auto joinWalk = [this] {
    if (!thread_) return;
    thread_->wait();
    thread_.reset();
  };
  if (ApplicationClosing || stopped_) {
    joinWalk();
    return;
  }
  // What was listed while the walk ran may miss what it found.
  CompanionFolderCache::Forget();
  const QStringList unlisted = outcome.unavailableRoots + outcome.unavailableFolders;
  if (!unlisted.isEmpty()) {
    Log::message(
        QStringLiteral("FindSongs: Not available, their songs are kept <%1>").arg(unlisted.join(", ")));
    partners_.Hint(Translate(QStringLiteral("Error")),
                   Translate(QStringLiteral("Some of your music roots are unavailable!")) + QLatin1Char(' ') +
                       unlisted.join(QStringLiteral(", ")));
  }
  // A refresh that changed nothing leaves the library's order and its file
  // as they are: sorting and writing 100,000 songs would only cost.
  const bool changed = mode_ == 2 ? applyRefresh(outcome) : true;
  if (mode_ == 1 && !outcome.stopped && !unlisted.isEmpty()) keepUnlistedSongs(outcome);
  pendingNew_.clear();
  if (changed) {
    Log::message(QStringLiteral("Sorting libray"));
    library_.SortLibrary();
    Log::message(QStringLiteral("Library sorted"));
  }
  if (mode_ == 1) {
    for (int i = 0; i < roots_.Count(); ++i) library_.ShowSubLibrary(i, roots_.Row(i).checked);
  }
  library_.EndUpdate();
  library_.SelectFirstRow();
  // A full rebuild that walked every root holds the whole library now; a
  // one-root rebuild gives back what the library was before.
  if (mode_ == 1 && !outcome.stopped) importState_.libraryComplete = fullRebuild_ || completeBefore_;
  if (changed) LibraryExport::ExportLibrary(library_, importState_);
  partners_.RefreshPlaylistManager();
  joinWalk();
  LibraryScanMode = 0;
  mode_ = 0;
  partners_.AfterScan();
  if (importState_.Value() == ImportState::kImporting) importState_.SetImportState(ImportState::kImportDone);
  Log::message(QStringLiteral("Refresh done"));
  emit ScanFinished();
}
