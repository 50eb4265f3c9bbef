#pragma once
// The library as the settings dialog's root commands change it: the
// sub-libraries of its tree, the scans and the one library clean-up.
// Owned by the jukebox with its library, given to the settings dialog.

#include "library/MusicRootLibrary.h"

class LibraryCleanUpPartners;
class LibraryViews;
class MainLibrary;

class JukeboxRootLibrary : public MusicRootLibrary {
 public:
  // All outlive this. cleanUp: what emptying the library reaches outside it.
  JukeboxRootLibrary(MainLibrary& library, LibraryViews& views, LibraryCleanUpPartners& cleanUp)
      : library_(library), views_(views), cleanUp_(cleanUp) {}

  int ScanMode() const override;
  void AddSubLibrary(const QString& name) override;
  void FindSongs(const QString& folderOrMode) override;
  void CleanUpSongs(int rootIndex, bool remove) override;
  void SetSubLibrary(int index) override;
  void ShowSubLibrary(int index, bool show) override;

 private:
  MainLibrary& library_;
  LibraryViews& views_;
  LibraryCleanUpPartners& cleanUp_;
};
