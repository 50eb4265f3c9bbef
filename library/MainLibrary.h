#pragma once
// The music library as the player runs it: the roots, the import state, the
// browse tree the import and the scans fill, the start-up import on its
// thread, the folder scans and the library's part of the exit.
//
// Ownership: the library owns its browse tree and gives it to the library
// browser to show; the browser must outlive the library, which takes the tree
// back as it goes. The roots and the partners are the owner's.

#include <QStringList>
#include <functional>
#include <memory>

#include "controls/TBrowseTree.h"
#include "library/ImportState.h"
#include "library/MusicRoots.h"
#include "library/PlayerScanSongs.h"
#include "library/ScanDurationCount.h"

class BrowseTreeTarget;
class DurationCache;
class TBrowseTree;
class LibraryEditPartners;
class LibraryEdits;
class LibraryImport;
class LibraryScan;
class LibraryScanPartners;
class TImportThread;
class TQuivLibraryControl;
struct LibraryImportInput;

class MainLibrary {
 public:
  // browser: the list the tree shows in; roots: the settings dialog's roots
  // list, which outlives the library; scanPartners and editPartners: what the
  // scans and the edits reach outside the library, kept as long; durations:
  // the player's play times, which the scans ask before they measure a file
  // and extend, kept as long.
  MainLibrary(TQuivLibraryControl& browser, MusicRoots& roots, LibraryScanPartners& scanPartners,
              LibraryEditPartners& editPartners, DurationCache& durations);
  ~MainLibrary();
  MainLibrary(const MainLibrary&) = delete;
  MainLibrary& operator=(const MainLibrary&) = delete;

  ImportState& State() { return state_; }
  MusicRoots& Roots() { return roots_; }
  // The player's play times, for the other makers of songs from files.
  DurationCache& Durations() { return durations_; }
  // Every song of the library, filed by sub-library, row and sub-item.
  TBrowseTree& Tree() { return tree_; }
  BrowseTreeTarget& Target() { return *target_; }
  // Filing, removing and moving songs in the tree once it is loaded.
  LibraryEdits& Edits() { return *edits_; }

  // Reads the roots from the settings store again, keeping the streaming row.
  void LoadRoots();
  // Every root folder, checked or not.
  QStringList RootPaths() const { return roots_.GetRootPaths(true); }
  // The first root whose folder is missing, or "" when all are there.
  QString FirstMissingRoot() const;
  // The check of each row of the roots list.
  QList<bool> RootChecks() const;

  // Starts parsing "Library.db" on worker threads for the StartImport to
  // come, while the window is built; nothing without a root.
  void ParseLibraryAhead(int sortMode);
  // Starts reading "Library.db" into the tree on the import thread.
  void StartImport(int sortMode);
  // Reads "Library.db" into the tree on the calling thread (a new browse layout).
  void ImportNow(int sortMode);
  // Set while the import thread exists; forgotten when it has ended.
  TImportThread* ImportThread() const { return importThread_.get(); }
  bool ImportRunning() const;
  // A folder scan ("All", "Refresh_All" or a root folder); false when none started.
  bool FindSongs(const QString& mode);
  // Ends the import and any scan, then writes the library file when complete.
  bool CleanUpAtExit();
  // Ends the import (waiting until it has ended) and any scan; writes nothing.
  void StopWorkersAtExit();

 private:
  LibraryImportInput ImportInput(int sortMode) const;

  TQuivLibraryControl& browser_;
  ImportState state_;
  MusicRoots& roots_;
  DurationCache& durations_;
  // What the running scan found in the duration cache and measured; before
  // the scan, whose tag readers count into it.
  ScanDurationCount scanDurations_;
  // The scans' songs, made as the player makes them, counted into scanDurations_.
  PlayerScanSongs scanSongs_;
  // Before everything that fills it, so it goes last.
  TBrowseTree tree_;
  std::unique_ptr<BrowseTreeTarget> target_;
  std::unique_ptr<LibraryImport> import_;
  std::unique_ptr<LibraryScan> scan_;
  std::unique_ptr<LibraryEdits> edits_;
  std::unique_ptr<TImportThread> importThread_;
};
