#pragma once
// What the tick's look at the import changes in the window. Each member is
// pure so a window that forgets one does not build.

#include <QList>
#include <QString>
#include <QStringList>

class ImportStateTarget {
 public:
  virtual ~ImportStateTarget() = default;

  virtual void SortLibrary() = 0;
  // The check of each row of the roots list; row i is sub-library i.
  virtual QList<bool> RootChecks() = 0;
  virtual void ShowSubLibrary(int index, bool show) = 0;
  virtual void SetupVisibleComponents() = 0;
  virtual void LoadQueue() = 0;
  virtual void ShowTrayIcon() = 0;
  virtual void EndLibraryUpdate() = 0;
  virtual bool RadioPanelVisible() = 0;
  virtual void SetInfo(const QString& text) = 0;
  virtual QString Translate(const QString& text) = 0;
  // False when no scan could start (no root to scan).
  virtual bool FindSongs(const QString& mode) = 0;
  // The pending web-cover choice: 1 all songs of the list, 2 the selected song, 0 none.
  virtual int CoverChoice() = 0;
  virtual void ClearCoverChoice() = 0;
  // Stores the cover finder's picture (when it has one) for the remembered song.
  virtual void StoreChosenCover(bool allSongs) = 0;
  virtual void FocusBack() = 0;
  virtual bool SettingsVisible() = 0;
  virtual QStringList CheckedRootPaths() = 0;
  virtual void ShowPage(int page) = 0;
};
