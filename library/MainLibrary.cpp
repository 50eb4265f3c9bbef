#include "library/MainLibrary.h"

#include <QDir>
#include <QFileInfo>

#include "controls/TQuivLibraryControl.h"
#include "core/ProcessValues.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryCleanUp.h"
#include "library/LibraryEdits.h"
#include "library/LibraryImport.h"
#include "library/LibraryScan.h"
#include "library/LibraryScanPartners.h"
#include "library/TImportThread.h"
#include "platform/log/Log.h"

MainLibrary::MainLibrary(TQuivLibraryControl& browser, MusicRoots& roots, LibraryScanPartners& scanPartners,
                         LibraryEditPartners& editPartners, DurationCache& durations)
    : browser_(browser),
      roots_(roots),
      durations_(durations),
      scanDurations_(durations),
      scanSongs_(roots_, scanDurations_) {
  browser_.SetTree(&tree_);
  target_ = std::make_unique<BrowseTreeTarget>(browser_);
  import_ = std::make_unique<LibraryImport>(state_, *target_, scanPartners);
  scan_ = std::make_unique<LibraryScan>(*target_, state_, roots_, scanPartners, scanSongs_);
  QObject::connect(scan_.get(), &LibraryScan::ScanFinished, &browser_,
                   [this] { Log::message(scanDurations_.LogLine()); });
  edits_ = std::make_unique<LibraryEdits>(*target_, editPartners);
}

MainLibrary::~MainLibrary() {
  // Neither worker may outlive the tree it fills.
  if (importThread_) importThread_->StopAndWait(state_);
  if (scan_) scan_->StopAndWait();
  // The browser shows its own, empty tree from here on.
  browser_.SetTree(nullptr);
  tree_.Clear(tree_.FreeSongsOnExit);
}

void MainLibrary::LoadRoots() {
  // The settings dialog named every root as it was built; the streaming row
  // comes from its account, not from the file.
  bool streamingRow = false;
  for (int i = 0; i < roots_.Count(); ++i)
    streamingRow = streamingRow || roots_.Row(i).path == MusicRoots::kSpotify;
  roots_.Load({}, streamingRow);
}

QString MainLibrary::FirstMissingRoot() const {
  for (const QString& path : RootPaths()) {
    if (!QFileInfo(path).isDir()) return path;
  }
  return {};
}

QList<bool> MainLibrary::RootChecks() const {
  QList<bool> checks;
  for (int i = 0; i < roots_.Count(); ++i) checks << roots_.Row(i).checked;
  return checks;
}

LibraryImportInput MainLibrary::ImportInput(int sortMode) const {
  LibraryImportInput input;
  input.rootPaths = roots_.GetRootPaths(true);
  input.rootNames = roots_.GetRootNames(true);
  input.rowCaptions = roots_.RowCaptions();
  input.sortMode = sortMode;
  return input;
}

void MainLibrary::ParseLibraryAhead(int sortMode) { import_->ParseAhead(ImportInput(sortMode)); }

void MainLibrary::StartImport(int sortMode) {
  const LibraryImportInput input = ImportInput(sortMode);
  importThread_ = std::make_unique<TImportThread>([this, input] { import_->ImportLibrary(input); });
  // Forgotten once finished, so the tick sees the import as over.
  QObject::connect(importThread_.get(), &QThread::finished, &browser_, [this] {
    if (importThread_ && importThread_->isFinished()) importThread_.reset();
  });
  importThread_->start();
}

void MainLibrary::ImportNow(int sortMode) { import_->ImportLibrary(ImportInput(sortMode)); }

bool MainLibrary::ImportRunning() const { return importThread_ != nullptr || state_.importRunning.load(); }

bool MainLibrary::FindSongs(const QString& mode) {
  // A scan runs alone: one that is refused leaves the running one's count.
  if (!scan_->Running()) scanDurations_.Reset();
  return scan_->FindSongs(mode);
}

void MainLibrary::StopWorkersAtExit() {
  if (importThread_) importThread_->StopAndWait(state_);
  importThread_.reset();
  // A tag read ends at the stop; one stuck in the disk does not hold up the exit.
  scan_->StopAndWait(QDeadlineTimer(kExitThreadWaitMs));
}

bool MainLibrary::CleanUpAtExit() {
  StopWorkersAtExit();
  // An empty library leaves the file as it is (a library without roots was put aside).
  if (tree_.GetTotalSongCount() <= 0) return false;
  return LibraryCleanUp::CleanUpAtExit(nullptr, nullptr, *target_, state_);
}
