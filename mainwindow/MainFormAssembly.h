#pragma once
// How the main window is put together: the monitors, the language, the skin, the data files, the
// timers, the lists, the player and the doors that reach it, the input and the settings dialog's
// hand-overs. The window runs these steps as it is built and at its first showing; each step is
// defined in the window's file of its topic.

#include <QList>
#include <QStringList>
#include <Qt>

#include "core/TSong.h"

struct DisplayModeSnapshot;
class Jukebox;
class QAction;
class QWidget;
class TMainForm;
struct MainFormParts;
namespace Ui {
class TMainForm;
}

class MainFormAssembly {
 public:
  MainFormAssembly(TMainForm& window, Ui::TMainForm& ui, MainFormParts& parts, ::Jukebox& jukebox)
      : window_(&window), ui_(&ui), parts_(&parts), jukebox_(jukebox) {}

  void SetupVisualPanels();
  // The volume dialog bound to the settings dialog it mirrors (TMainFormVolume.cpp).
  void ConnectVolumeDialog();
  void SetupMonitors();
  // The secondary monitor's display mode, from the monitors found (TMainFormSecondaryMonitor.cpp).
  void CreateSecondaryMonitorMode(const DisplayModeSnapshot& secondaryDisplayMode);
  void SetupWindowMode();
  void LoadLanguage();
  void ChooseSkin();
  void ReadDataFiles();
  void ReadShortcuts();
  void ApplyActionShortcuts();
  void SetupMediaPlayer();
  void CreateTimers();
  void SetListTexts();
  void SetupLibraryBrowser();
  void SetupSongList();
  void SetupSecondMonitorOptions();
  void ParkSecondaryWindows();
  void StartLibraryImport(const QStringList& roots);
  // The end of an import (or of the first full scan) and a missing library
  // run the tick at once instead of at its next second (TMainFormImportWake.cpp).
  void WakeTickOnImportStates();
  void CreateTrayIcon();
  void HandleRadioStations();
  void HandleVisuals();
  void ConnectInput();
  void ConnectCommandDoors();
  // The song commands' menus, keys and the library browser's events (TMainFormSongEdits.cpp).
  void ConnectSongEdits();
  // The song search window's partner; the window is bound to it as it is shown (TMainFormCommands.cpp).
  void ConnectSongSearch();
  void CreatePowerCommands();
  void DisconnectInput();
  // The playback and the doors that reach it (TMainFormSongStart.cpp and the files it names).
  void CreatePlayer();
  void ConnectPlayLoop();
  void ConnectSongAdmission();
  void ConnectAutoChoice();
  void ConnectPlayControl();
  // Lets the settings dialog's option effects and its "Colors and Fonts" page act on this window.
  void ConnectOptionTargets();
  // The display tick and the karaoke window's partner (TMainFormKaraoke.cpp).
  void ConnectKaraoke();
  // The settings dialog's hand-overs to this window (TMainFormSettings.cpp).
  void BindSettingsForm();

 private:
  TMainForm* const window_;
  Ui::TMainForm* const ui_;
  MainFormParts* const parts_;
  ::Jukebox& jukebox_;
};
