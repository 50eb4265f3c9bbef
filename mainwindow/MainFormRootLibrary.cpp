/*
 * Carries out the settings dialog's root commands on the library's tree, its song scan and its
 * clean-up. Each call is passed straight on, and only the scan mode comes from state shared
 * outside the library.
 */
#include "mainwindow/MainFormRootLibrary.h"

#include "controls/TBrowseTree.h"
#include "core/LibraryScanMode.h"
#include "library/LibraryCleanUp.h"
#include "library/LibraryViews.h"
#include "library/MainLibrary.h"

// A snapshot: the mode may change between this load and what the caller does with it.
int MainFormRootLibrary::ScanMode() const { return LibraryScanMode.load(); }

void MainFormRootLibrary::AddSubLibrary(const QString& name) { library_.Tree().AddSubLibrary(name, -1); }

void MainFormRootLibrary::FindSongs(const QString& folderOrMode) { library_.FindSongs(folderOrMode); }

void MainFormRootLibrary::CleanUpSongs(int rootIndex, bool remove) {
  LibraryCleanUp::CleanUpSongs(rootIndex, remove, cleanUp_);
}

void MainFormRootLibrary::SetSubLibrary(int index) { library_.Tree().SetSubLibrary(index); }

void MainFormRootLibrary::ShowSubLibrary(int index, bool show) {
  // The browser's update bracket surrounds the tree change and must be closed on every path.
  views_.BeginBrowserUpdate();
  library_.Tree().ShowSubLibrary(index, show);
  views_.EndBrowserUpdate();
}
