#pragma once
// What the main window owns besides its form and its translator: the window's partners, the
// jukebox's parts it opened, its timers, menus and balloon. They are declared in the order they
// are made, and go in the reverse order when the window goes; the jukebox's parts go where their
// holds stand.

#include <memory>

#include "jukebox/OpenedPart.h"
#include "mainwindow/DeviceStartup.h"
#include "mainwindow/MainWindowStanding.h"
#include "mainwindow/input/IdleState.h"
#include "mainwindow/skin/CustomGraphicsOption.h"

class AccessPasswords;
class CoinKeyInput;
class MainFormAssembly;
class MainFormExit;
class MainFormMenus;
class CoverDisplay;
class DisplayModeBackend;
class FocusMemory;
class ImportStateCheck;
class JukeboxSpotifyTargets;
class MainFormCoverDisplay;
class MainFormCoverWindows;
class MainFormHelpPartner;
class MainFormIconCommands;
class MainFormImportTarget;
class MainFormKaraokePartner;
class MainFormKeyCommands;
class MainFormLibraryViews;
class MainFormPasswordPrompt;
class MainFormPlayerWindow;
class MainFormPowerCommands;
class MainFormPowerTargets;
class MainFormQueueObserver;
class MainFormReadiness;
class MainFormScreenSaverPartner;
class MainFormSecurityTargets;
class MainFormSkinButtonCommands;
class MainFormSongEditWindow;
class MainFormSongSearchPartner;
class MainFormSpectrumSteps;
class MainFormStationPartner;
class MainFormTickSteps;
class MainFormTrayIcon;
class MainFormVolumePartner;
class MainKeyHandler;
class MainLibrary;
class Player;
class PowerBackend;
class QMenu;
class QTimer;
class RadioStationTree;
class SecondTick;
class SecondaryMonitorMode;
class SecurityTick;
class ShutdownCommand;
class SkinArchives;
class SkinButtonDispatch;
class SkinLoader;
class SleepCommand;
class SongEditCommands;
class SpectrumClock;
class SpectrumTick;
class TBalloonHint;
class TSettingsForm;
class TrayAnimation;
class Translator;
class WindowSkin;
class WindowZoom;

struct MainFormParts {
  // How the first showing opens the audio devices.
  explicit MainFormParts(DeviceStartup startup);
  ~MainFormParts();
  MainFormParts(const MainFormParts&) = delete;
  MainFormParts& operator=(const MainFormParts&) = delete;

  // The language's translator; it goes last.
  std::unique_ptr<Translator> translator;
  // The window's build steps, its popup menus and its shutdown steps.
  std::unique_ptr<MainFormAssembly> assembly;
  std::unique_ptr<MainFormMenus> menus;
  std::unique_ptr<MainFormExit> exit;

  // The factory's settings dialog, which the language load makes; it outlives the window's clean-up.
  TSettingsForm* settingsForm = nullptr;
  // The lists and pieces of this window the library's partners do their screen work through; it
  // outlives the library, which ends them.
  std::unique_ptr<MainFormLibraryViews> libraryViews;
  // The jukebox's library and its partners: they go at this point of the window's destruction.
  OpenedPart<MainLibrary> library;
  std::unique_ptr<MainFormTickSteps> tickSteps;
  std::unique_ptr<SecondTick> tick;
  std::unique_ptr<MainFormImportTarget> importTarget;
  std::unique_ptr<ImportStateCheck> importCheck;
  std::unique_ptr<MainFormPlayerWindow> playerWindow;
  // The jukebox's playback and the partners that reach it: they go at this point of the window's
  // destruction.
  OpenedPart<::Player> player;
  // Declared after the player, so it leaves the queue before the queue goes.
  std::unique_ptr<MainFormQueueObserver> queueObserver;
  std::unique_ptr<MainFormReadiness> readiness;
  IdleState idle;
  std::unique_ptr<FocusMemory> focusMemory;
  std::unique_ptr<MainFormPasswordPrompt> passwordPrompt;
  // The jukebox's.
  AccessPasswords* passwords = nullptr;
  std::unique_ptr<MainFormKeyCommands> keyCommands;
  std::unique_ptr<MainKeyHandler> keyHandler;
  // Hands every key press of the program, and the coin keys pressed in other windows, to the
  // player's credit keys once the player is ready; goes before the player.
  std::unique_ptr<CoinKeyInput> coinKeys;
  std::unique_ptr<MainFormSecurityTargets> securityTargets;
  std::unique_ptr<SecurityTick> securityTick;
  std::unique_ptr<MainFormSkinButtonCommands> skinButtonCommands;
  std::unique_ptr<SkinButtonDispatch> skinButtonDispatch;
  std::unique_ptr<MainFormTrayIcon> trayTarget;
  std::unique_ptr<MainFormScreenSaverPartner> screenSaverPartner;
  std::unique_ptr<TrayAnimation> trayAnimation;
  std::unique_ptr<MainFormHelpPartner> helpPartner;
  std::unique_ptr<MainFormKaraokePartner> karaokePartner;
  std::unique_ptr<MainFormVolumePartner> volumePartner;
  std::unique_ptr<MainFormSongEditWindow> songEditWindow;
  std::unique_ptr<SongEditCommands> songEdits;
  std::unique_ptr<MainFormSongSearchPartner> songSearchPartner;
  // The jukebox's; FormDestroy ends them first, as the streaming thread outlives the window.
  OpenedPart<JukeboxSpotifyTargets> spotifyTargets;
  std::unique_ptr<MainFormSpectrumSteps> spectrumSteps;
  std::unique_ptr<SpectrumTick> spectrumTick;
  // The jukebox's.
  PowerBackend* powerBackend = nullptr;
  std::unique_ptr<MainFormPowerTargets> powerTargets;
  std::unique_ptr<ShutdownCommand> shutdownCommand;
  std::unique_ptr<SleepCommand> sleepCommand;
  // Both commands, as the remote clients start them.
  std::unique_ptr<MainFormPowerCommands> powerCommands;
  // The mode keeps a reference to the backend, so the backend comes first.
  std::unique_ptr<DisplayModeBackend> displayModeBackend;
  std::unique_ptr<SecondaryMonitorMode> secondaryMonitorMode;
  // Declared before the archives, which ask it.
  CustomGraphicsOption customGraphics;
  std::unique_ptr<SkinArchives> skinArchives;
  // The icon bars' commands; the bars (the window's) outlive it but take no press by then.
  std::unique_ptr<MainFormIconCommands> iconCommands;
  std::unique_ptr<MainFormCoverWindows> coverWindows;
  std::unique_ptr<MainFormCoverDisplay> coverTargets;
  std::unique_ptr<CoverDisplay> coverDisplay;
  std::unique_ptr<WindowSkin> skin;
  std::unique_ptr<SkinLoader> skinLoader;
  // Grows the dialogs and menus by the skin's list scale; goes before the skin.
  std::unique_ptr<WindowZoom> windowZoom;
  std::unique_ptr<RadioStationTree> radioStations;
  std::unique_ptr<MainFormStationPartner> stationPartner;
  QMenu* radioMenu = nullptr;
  QTimer* secondTimer = nullptr;
  QTimer* spectrumTimer = nullptr;
  // Whether the spectrum's timer is meant to run, apart from whether it ticks now.
  std::unique_ptr<SpectrumClock> spectrumClock;
  QTimer* securityTimer = nullptr;
  QMenu* trayMenu = nullptr;
  QMenu* libraryMenu = nullptr;
  QMenu* skipQueuedSongMenu = nullptr;
  QMenu* mainMenu = nullptr;
  QMenu* previousSongMenu = nullptr;
  QMenu* moveToRootMenu = nullptr;
  QMenu* moveToOtherRootMenu = nullptr;
  QMenu* tagsMenu = nullptr;
  QMenu* ratingsMenu = nullptr;
  QMenu* deleteMenu = nullptr;
  QMenu* findCoverMenu = nullptr;
  QMenu* removeCoverMenu = nullptr;
  TBalloonHint* hintBalloon = nullptr;
  // Read by the peak scanner thread: the window is built and not yet cleaned up.
  MainWindowStanding mainWindowExists;
  DeviceStartup deviceStartup;
  bool resizing = false;
  bool windowed = false;
  bool started = false;
  bool spectrumBusy = false;
  bool sessionEnding = false;
  bool cleanedUp = false;
  bool playlistPartnersSet = false;
  // Until the saved queue was restored, the empty queue at exit must not delete its file.
  bool queueRestored = false;
  bool destroyed = false;
};
