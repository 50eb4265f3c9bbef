#pragma once
// The operator's commands on the library roots: add, delete, rebuild, refresh
// and the check box of a row. They decide and log; what they do to the
// library browser, the scans and the dialog goes through the hooks, which the
// settings dialog binds to the main window.

#include <QString>
#include <functional>

#include "library/MusicRoots.h"

struct MusicRootHooks {
  std::function<QString()> pickFolder;  // the chosen folder, "" when cancelled
  // The naming dialog: proposes a name for the folder, returns the answer ("" for none).
  std::function<QString(const QString& folder, const QString& proposal)> askName;
  std::function<void(const QString& title, const QString& text)> warn;
  std::function<int()> scanMode;  // LibraryScanMode
  std::function<void(const QString& name)> addSubLibrary;
  std::function<void(const QString& folderOrMode)> findSongs;  // a folder, "All" or "Refresh_All"
  std::function<void(int rowIndex, bool remove)> cleanUpSongs;
  std::function<void(int index)> setSubLibrary;
  std::function<void(int index, bool show)> showSubLibrary;
  std::function<bool()> streamingSwitchOn;
  std::function<void()> disableControls;
  std::function<void()> enableControls;
  std::function<void()> closeDialog;
};

class MusicRootCommands {
 public:
  MusicRootCommands(MusicRoots& roots, MusicRootHooks hooks);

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
  MusicRootHooks hooks_;
};
