#pragma once
// The library as the root commands change it: the browser's sub-libraries,
// the scans and the clean-up. The main window implements it.

#include <QString>

class MusicRootLibrary {
 public:
  virtual ~MusicRootLibrary() = default;

  // LibraryScanMode: not 0 while a scan runs, when every command refuses.
  virtual int ScanMode() const = 0;
  virtual void AddSubLibrary(const QString& name) = 0;
  // A root folder, "All" or "Refresh_All".
  virtual void FindSongs(const QString& folderOrMode) = 0;
  // The library clean-up of one root (removed or emptied) or, with -1, of all.
  virtual void CleanUpSongs(int rootIndex, bool remove) = 0;
  virtual void SetSubLibrary(int index) = 0;
  virtual void ShowSubLibrary(int index, bool show) = 0;
};
