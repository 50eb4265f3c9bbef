#pragma once
// The main window as the tick's look at the import changes it: the library
// list, the queue, the tray icon, the status text and the settings dialog.
// The window's own steps run through its public commands.

#include "mainwindow/ImportStateTarget.h"

class MainLibrary;
class QWidget;
class SongEditCommands;
class TMainForm;
class TQuivLibraryControl;
class TSettingsForm;

class MainFormImportTarget : public ImportStateTarget {
 public:
  // All outlive this.
  MainFormImportTarget(TMainForm& window, MainLibrary& library, TQuivLibraryControl& browser,
                       SongEditCommands& songEdits, QWidget& radioPanel, TSettingsForm& settings)
      : window_(window),
        library_(library),
        browser_(browser),
        songEdits_(songEdits),
        radioPanel_(radioPanel),
        settings_(settings) {}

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
  TMainForm& window_;
  MainLibrary& library_;
  TQuivLibraryControl& browser_;
  SongEditCommands& songEdits_;
  QWidget& radioPanel_;
  TSettingsForm& settings_;
};
