#pragma once
// The main window as the tick's look at the import changes it: the library
// list, the queue, the tray icon, the status text and the settings dialog.

#include "mainwindow/ImportStateTarget.h"

class TMainForm;

class MainFormImportTarget : public ImportStateTarget {
 public:
  explicit MainFormImportTarget(TMainForm& form) : form_(form) {}

  void SortLibrary() override;
  QList<bool> RootChecks() override;
  void ShowSubLibrary(int index, bool show) override;
  void SetupVisibleComponents() override;
  void LoadQueue() override;
  void ShowTrayIcon() override;
  void EndLibraryUpdate() override;
  bool RadioPanelVisible() override;
  void SetInfo(const QString& text) override;
  QString Translate(const QString& text) override;
  bool FindSongs(const QString& mode) override;
  int CoverChoice() override;
  void ClearCoverChoice() override;
  void StoreChosenCover(bool allSongs) override;
  void FocusBack() override;
  bool SettingsVisible() override;
  QStringList CheckedRootPaths() override;
  void ShowPage(int page) override;

 private:
  TMainForm& form_;
};
