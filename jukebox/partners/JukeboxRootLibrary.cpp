/*
 * Carries the roots list's commands to the library's tree, its scan and its clean-up, and reports
 * the scan mode.
 */
#include "jukebox/partners/JukeboxRootLibrary.h"

#include "controls/TBrowseTree.h"
#include "core/LibraryScanMode.h"
#include "library/LibraryCleanUp.h"
#include "library/LibraryViews.h"
#include "library/MainLibrary.h"

int JukeboxRootLibrary::ScanMode() const { return LibraryScanMode.load(); }

void JukeboxRootLibrary::AddSubLibrary(const QString& name) { library_.Tree().AddSubLibrary(name, -1); }

void JukeboxRootLibrary::FindSongs(const QString& folderOrMode) { library_.FindSongs(folderOrMode); }

void JukeboxRootLibrary::CleanUpSongs(int rootIndex, bool remove) {
  // The clean-up does its work through cleanUp_, which reaches the player and the lists as well as
  // the tree.
  LibraryCleanUp::CleanUpSongs(rootIndex, remove, cleanUp_);
}

void JukeboxRootLibrary::SetSubLibrary(int index) { library_.Tree().SetSubLibrary(index); }

void JukeboxRootLibrary::ShowSubLibrary(int index, bool show) {
  // Showing or hiding a sub-library changes the tree, so it is done inside the views' browser
  // update, which must be closed again afterwards.
  views_.BeginBrowserUpdate();
  library_.Tree().ShowSubLibrary(index, show);
  views_.EndBrowserUpdate();
}
