#pragma once
// The main window's library as the settings dialog's root commands change it:
// the browser's sub-libraries, the scans and the window's one library clean-up.
// Owned by the window, given to the settings dialog.

#include "library/MusicRootLibrary.h"

class TMainForm;

class MainFormRootLibrary : public MusicRootLibrary {
 public:
  explicit MainFormRootLibrary(TMainForm& form) : form_(form) {}

  int ScanMode() const override;
  void AddSubLibrary(const QString& name) override;
  void FindSongs(const QString& folderOrMode) override;
  void CleanUpSongs(int rootIndex, bool remove) override;
  void SetSubLibrary(int index) override;
  void ShowSubLibrary(int index, bool show) override;

 private:
  TMainForm& form_;
};
