#pragma once
// How the main window is put together: the monitors, the language, the skin, the data files, the
// timers, the lists, the player and the doors that reach it, the input and the settings dialog's
// hand-overs. The window runs these steps as it is built and at its first showing; each step is
// defined in the window's file of its topic.

#include <QImage>
#include <QList>
#include <QStringList>
#include <Qt>
#include <vector>

#include "controls/QuivIcon.h"
#include "core/TSong.h"
#include "mainwindow/MainFormSteps.h"

struct DisplayModeSnapshot;
class TMyQueue;
class TQuivButton;
class TQuivLibraryControl;
class TQuivSongControl;

class MainFormAssembly : public MainFormSteps {
 public:
  using MainFormSteps::MainFormSteps;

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

  // The skin's list pieces onto one set of library list, song list and queue.
  void LoadAndSetupControlers(TQuivLibraryControl* library, TQuivSongControl* songs, TMyQueue* queue);
  // The song list's detail lines and track numbers as the options say, at the first showing.
  void SetupSongListOptions();
  // An entry of this caption (translated) and picture "Icons/64x64/<name>.png".
  void AddIconImage(std::vector<QuivIcon>& list, const QString& caption, const QString& name);
  // A member of the icon archive (or its custom graphic), null when it cannot be read.
  QImage LoadIconImage(const QString& name);
  TQuivButton* CreateSkinButton(const QString& function, int top, int left, const QString& image,
                                const QString& imageOver, const QString& imagePressed,
                                const QString& imageDisabled, const QString& caption, const QString& hint,
                                int fontSize);
  void StartQueue();
};
