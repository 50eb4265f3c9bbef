#pragma once
// The operator's commands on the library roots: add, delete, rebuild, refresh
// and the check box of a row. They decide and log; what they do to the
// library goes to the main window's library, what they ask or show goes to
// the dialog they run in.

#include <QString>

#include "library/MusicRootDialog.h"
#include "library/MusicRootLibrary.h"
#include "library/MusicRoots.h"

class MusicRootCommands {
 public:
  MusicRootCommands(MusicRoots& roots, MusicRootLibrary& library, MusicRootDialog& dialog);

  // "Add music root": true when a root was added and its scan started.
  bool AddRootButtonClick();
  // "Delete root" on the selected row (rows after 0 only).
  bool DeleteRootButtonClick(int selectedRow);
  void RebuildLibraryButtonClick(int selectedRow);
  void RefreshLibraryButtonClick();
  // A row's check box changed to checked (already stored by the caller's list).
  void RootsListViewItemChecked(int row, bool checked);

  static const QString kAddTitle;  // "Adding music root"

 private:
  bool scanRunning() const;
  void warn(const QString& text) const;

  MusicRoots& roots_;
  MusicRootLibrary& library_;
  MusicRootDialog& dialog_;
};
