#pragma once
// The player's one main window: full screen unless the command line holds
// "windowed". It registers itself with the object factory as it is built,
// does its start-up work on the first showing, cleans up once when it closes,
// and carries out a pending restart or settings reset when it is destroyed.
// The monitor walk, the data files, the tick frame, the import check, the
// applied skin and the library each live in a class of their own that the
// window owns.

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "controls/QuivDock.h"
#include "controls/QuivIcon.h"
#include "core/FontSpec.h"
#include "core/TSong.h"
#include "jukebox/OpenedPart.h"
#include "library/SongEditCommands.h"
#include "mainwindow/DeviceStartup.h"
#include "mainwindow/DisplayBusyFlag.h"
#include "mainwindow/MonitorWalk.h"
#include "mainwindow/ShortcutTexts.h"
#include "mainwindow/WindowMessages.h"
#include "mainwindow/input/IdleState.h"
#include "mainwindow/input/WindowCommand.h"
#include "mainwindow/skin/ScreenScale.h"
#include "mainwindow/skin/SkinArchives.h"
#include "mainwindow/skin/SkinLoader.h"
#include "mainwindow/skin/WindowSkin.h"
#include "platform/tray/TrayIcon.h"

namespace Ui {
class TMainForm;
}

class FocusMemory;
class ImportStateCheck;
class KeyHook;
class MainFormKeyCommands;
class MainFormPowerTargets;
class MainFormSkinButtonCommands;
class MainFormTrayIcon;
class MainFormHelpPartner;
class MainFormQueueObserver;
class MainFormScreenSaverPartner;
class SkinButtonDispatch;
class TrayAnimation;
class MainFormReadiness;
class PowerBackend;
class DisplayModeBackend;
class SecondaryMonitorMode;
class RadioStationTree;
class MainFormStationPartner;
class ShutdownCommand;
class AccessPasswords;
class MainFormPasswordPrompt;
class SleepCommand;
class MainFormSecurityTargets;
class MainKeyHandler;
class SecurityTick;
class TQuivListItem;
class IniDocument;
class MainFormCoverWindows;
class MainFormCoverDisplay;
class CoverDisplay;
class MainFormImportTarget;
class MainFormLibraryViews;
class MainFormTickSteps;
class MainLibrary;
class QAction;
class QMenu;
class MainFormPlayerWindow;
class Jukebox;
class MainFormPowerCommands;
class Player;
class SecondTick;
class SpectrumTick;
class TSpectrumPanel;
class MainFormSpectrumSteps;
class MainFormKaraokePartner;
class MainFormVolumePartner;
class MainFormSongEditWindow;
class MainFormSongSearchPartner;
class JukeboxSpotifyTargets;
class TBalloonHint;
class TMyQueue;
class TPlaylistManagerForm;
class TQuivButton;
class TQuivIconBarControl;
class QTreeWidgetItem;
class TQuivLibraryControl;
class TQuivSongControl;
class Translator;
class TSettingsForm;

class TMainForm : public QWidget, public WindowMessages, public DisplayBusyFlag {
  Q_OBJECT
 public:
  // Shows the jukebox, which outlives the window.
  explicit TMainForm(::Jukebox& jukebox, QWidget* owner = nullptr);
  // A window alone (tests): it makes its own jukebox.
  explicit TMainForm(QWidget* owner = nullptr);
  // Runs FormDestroy.
  ~TMainForm() override;
  // The window's end, once: the clean-up and a pending restart. For a process
  // that ends without destroying its windows.
  void FormDestroy();

  // Shows the window the way the command line asks: full screen or windowed.
  void ShowMainWindow();
  // The first showing's start-up work; later calls do nothing.
  void FormShow();
  // Whether the window may close; cleans up when it may.
  void FormCloseQuery(bool& canClose);
  // The orderly shutdown; its work runs once.
  void CleanUp();
  // Closes like the exit command, without asking for the exit password: the
  // system or the kiosk's operator ends the player.
  void CloseForSessionEnd();
  // Brings the window to the front (asked by a second start of the player).
  void BringToFront();
  // Shows the song's cover in the browse cover window (which 0) or the
  // now-playing one (which 1), and places or parks that window.
  void DisplayCover(const TSongPtr& song, int which);
  // The song list's choice changed: its cover goes to the browse window.
  void QuivSongControlItemChanged();

  // --- The 60 ms display tick (TMainFormKaraoke.cpp) -----------------------
  void spectrumTimerTimer();
  // --- Visualisations (TMainFormVisuals.cpp) ---------------------------------
  // Starts the settings list's selected plug-in in the panel it draws on; -1 stops it.
  void SetVisualisation(int index);
  // The panel a plug-in or the bars draw on: the second monitor's with its option on and enabled.
  TSpectrumPanel* VisualisationPanel() const;
  void SetupVisualPanels();
  // The volume dialog bound to the settings dialog it mirrors (TMainFormVolume.cpp).
  void ConnectVolumeDialog();

  // --- The one-second tick ------------------------------------------------
  void secondTimerTimer();
  void EnableSecondTimer();
  // Waits, running events, until a running tick has finished, then stops the timer.
  void DisableSecondTimer();
  bool checkImportState();
  // The saved queue back from its file, once the library is ready.
  void loadQueue();
  // Runs the tick now, but only while it runs anyway (the end of an import).
  void TickForImportState();
  // The playlist manager, given this window's player on first use.
  TPlaylistManagerForm* PlaylistManager();
  // The playback: the song start, the play loop, the admission, the automatic choice, the play
  // control and the play-count and duration lists (TMainFormSongStart.cpp).
  ::Player& Player();
  // The icon bars' play commands (the bars name window members; TMainFormPlayControl.cpp).
  void nextButtonClick();
  void pauseButtonClick();
  void clearButtonClick();
  void volUpBtnClick();
  void volDownBtnClick();
  void RandomSelect10ActionExecute();
  // The library menu's "Random play": the song list's songs into the queue in random order.
  void Randomplay1Click();
  // The main queue changed: the remote clients and the screensaver get the new list.
  void QueueQueueChanged(const QList<TSongPtr>& songs);

  // --- State ----------------------------------------------------------------
  bool IsWindowed() const { return windowed_; }
  bool Started() const { return started_; }
  // Held while the display is rebuilt (a skin load) or painted by the display
  // tick, so neither runs inside the other; a holder waits, running events,
  // until it is free, then takes it. GUI thread only.
  bool SpectrumBusy() const override { return spectrumBusy_; }
  void SetSpectrumBusy(bool busy) override { spectrumBusy_ = busy; }
  int primaryMonitor = 0;
  int secondaryMonitor = -1;
  ShortcutTexts shortcutTexts;
  // Caption of the station node played last; empty when none was played.
  QString playingRadio;
  // The station tree has a new or deleted station: the user's list is written at exit.
  bool RadioStationsChanged = false;
  RadioStationTree& RadioStations() { return *radioStations_; }
  QMenu* RadioMenu() const { return radioMenu_; }
  QString skinName;
  // Null where the platform has no notification area.
  std::unique_ptr<TrayIcon> trayIcon;
  // The queue's hint bubble as last asked for: title, text, image, time in ms.
  struct Hint {
    QString title;
    QString text;
    QString image;
    qint64 ms = 0;
  };
  Hint lastHint;
  QString infoText;  // the status text
  void SetInfo(const QString& text) override;
  void ShowQueueHint(const QString& title, const QString& text, const QString& image, qint64 ms) override;
  // The overlay message window (TMainFormOverlay.cpp).
  void ShowOverlayMessage(const QString& text, int seconds) override;

  // --- Skin ---------------------------------------------------------------
  // The applied skin: its geometry, pictures and the screen set-up.
  WindowSkin& Skin() { return *skin_; }
  const WindowSkin& Skin() const { return *skin_; }
  // Applies skin archive name from the skins folder.
  void LoadSkin(const QString& name);
  // The picture reader: member name into picture; false leaves it empty.
  bool LoadImage(const QString& name, QImage& picture);
  // The image reader of the custom controls (custom graphics first).
  QImage LoadImage(const QString& name);
  const QStringList& skinFiles() const { return skinArchives_->SkinFiles(); }

  // --- List pieces, icon bars and skin buttons ------------------------------
  // The skin buttons of the current skin, the full-screen-video button last;
  // the window owns them until the next skin load deletes them.
  QList<TQuivButton*> skinButtons;
  // The button whose function is "FullScreenVideoFunction", or null.
  TQuivButton* fullScreenVideoButton = nullptr;
  // The skin's list pieces onto one set of library list, song list and queue.
  void LoadAndSetupControlers(TQuivLibraryControl* library, TQuivSongControl* songs, TMyQueue* queue);
  void LoadAndSetupLibraryGraphics();
  // The display options onto the lists, the A-Z bar and the radio panel.
  void SetupVisibleComponents();
  // The song list's detail lines and track numbers as the options say, at the first showing.
  void SetupSongListOptions();
  // Both icon bars built from Icons.zip, once.
  void LoadIcons();
  void AddIconImage(std::vector<QuivIcon>& list, const QString& caption, std::function<void()> handler,
                    const QString& name);
  // A member of the icon archive (or its custom graphic), null when it cannot be read.
  QImage LoadIconImage(const QString& name);
  // Which icon-bar entries the options show, then both bars sized.
  void SetupIconBars();
  TQuivIconBarControl* commandBar() const;
  TQuivIconBarControl* exitBar() const;
  TQuivButton* CreateSkinButton(const QString& function, int top, int left, const QString& image,
                                const QString& imageOver, const QString& imagePressed,
                                const QString& imageDisabled, const QString& caption, const QString& hint,
                                int fontSize);
  // Gives the settings dialog the skin buttons as option rows, or takes them back
  // (TMainFormIconBarButtons.cpp, with the option effects' targets).
  void AddIconBarButtons();
  void RemoveIconBarButtons();
  // Empties the library (rootIndex -1: all of it) after stopping everything that reads it.
  void CleanUpSongs(int rootIndex, bool remove);

  // --- Commands of the icon bars and skin buttons ---------------------------
  void settingsButtonClick();
  void menuSearchButtonClick();
  void PlaylistButton1Click();
  void radioButtonClick();
  void ripCDButtonClick();
  void VisualizationButton1Click();
  void volumeButton1Click();
  void helpButtonClick();
  void MinimizeClick();
  void exitButtonClick();
  void sleepBtnClick();
  void shutdownBtnClick();
  // Without asking the exit password (the remote clients).
  void DoShutdown();
  void DoSleep();
  void SelectAllClick();
  void DeSelectAllClick();
  // A double-click on the queue passes the queue as sender.
  void ModifyQueueClick(QObject* sender = nullptr);
  void ScreenSaverActionExecute();
  // Shows the song search window whatever runs (the browser's search button).
  void QuivLibraryControlSearchClick();
  // The song search window, bound to this window's playback, shown.
  void ShowSongSearch();
  // Every visible window of the program hidden (positions kept) or brought back.
  void HideMainForm();
  void ShowMainForm();
  // The ways back after HideMainForm: the system's restore and the tray menu's "&Show".
  void TrayIconRestore();
  void MenuItem4Click();
  // The last focused control gets the focus back when the window shows.
  void FocusBack();
  // The one dispatch of the commands keys, skin buttons and menus share.
  void RunWindowCommand(WindowCommand command);
  void MonitorOff();
  // Connects to the station of the radio tree's current node.
  void radioTreeViewDblClick();
  void InfoCloseBtnClick();
  // The tray menu's exit: the window closes the way it always does.
  void ExitActionClick();
  void ImgBtnClick(QObject* sender);
  void ImgBtnDBLClick(QObject* sender);
  // Connects to the station of a node of the radio tree.
  void PlayRadioNode(QTreeWidgetItem* node);
  // The station tree's popup menu commands.
  void AddToFavoritesActionExecute();
  void AddRadioStation1Click();
  void DeleteRadioStation1Click();
  void Disconnect1Click();

  // --- Song editing commands (TMainFormSongEdits.cpp) ------------------------
  SongEditCommands& SongEdits();
  void menuChangeID3TagsClick();
  void EditID3Tagforallsongs1Click();
  // Shows the song in the library browser and the song list (the song search, the CD ripper).
  void SelectSong(const TSongPtr& song);
  void Delete1Click();
  void Deleteall1Click();
  void RenameFile1Click();
  void AddCoverArtClick();
  void FindCoverArtClick(SongEditCommands::CoverScope scope);
  void SetCoverArt(const TSongPtr& song, const QImage& picture, bool allSongs);
  void RemovecoverartClick(SongEditCommands::CoverScope scope);
  void QuivLibraryControlCollapse();
  void QuivLibraryControlMouseUp(Qt::MouseButton button, QPoint globalAt);
  void ShowNotSupportedHint();
  void songRatingClick(int stars);
  void SetRating(const TSongPtr& song, int stars);
  void Findduplicates1Click();

  // --- Input and the two-second tick (TMainFormInput.cpp) -------------------
  // The key handler of the window, the lists and the station tree.
  MainKeyHandler& KeyHandler() { return *keyHandler_; }
  KeyHook& Hook() { return *keyHook_; }
  IdleState& Idle() { return idle_; }
  SecurityTick& IdleTick() { return *securityTick_; }
  void BackgroundPanelMouseMove(int x, int y);
  // A pointer move over the spectrum panel: only the enlarged visualisation listens.
  void SpectrumPanel1MouseMove(int x, int y);
  // The enlarged visualisation back in its skin rectangle; false (logged) without one.
  bool UndoZoom();
  void QuivLibraryControlSubItemSelected(TQuivListItem* row, int subIndex, bool grouped);
  void ActiveControlChanged();
  QWidget* LastActiveControl() const;
  void securityTimerTimer();
  // Steps of the tick besides the play loop's.
  void CheckLibraryFocus();
  void CheckScreenSize();
  // The second monitor's place on the desktop; none with one monitor.
  std::optional<QRect> SecondaryMonitorGeometry() const;
  // The second monitor's display mode for full-screen visualisation there, and back.
  void SetSecondaryMonitorRes();
  void RestoreSecondaryMonitorRes();
  // The tray icon turns while something plays.
  void UpdateTrayAnimation();

  QTimer* secondTimer() const { return secondTimer_; }
  QTimer* spectrumTimer() const { return spectrumTimer_; }
  QTimer* securityTimer() const { return securityTimer_; }
  MainLibrary& Library();
  // The access locks of the settings, the shortcuts, the exit and the volume dialog.
  AccessPasswords& Passwords();
  TQuivLibraryControl* libraryControl() const;
  TQuivSongControl* songControl() const;
  TMyQueue* queue() const;
  // Replaces how the first showing opens the audio devices (tests refuse them).
  void SetDeviceStartup(DeviceStartup startup) { deviceStartup_ = std::move(startup); }
  // The balloon control every window uses: one balloon at a time.
  TBalloonHint* HintBalloon() const { return hintBalloon_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Construction and first showing.
  void SetupMonitors();
  // The secondary monitor's display mode, from the monitors found (TMainFormSecondaryMonitor.cpp).
  void CreateSecondaryMonitorMode(const DisplayModeSnapshot& secondaryDisplayMode);
  void SetupWindowMode();
  void LoadLanguage();
  void ChooseSkin();
  void ReadDataFiles();
  void ReadShortcuts();
  void ApplyActionShortcuts();
  void CreateMenus();
  void SetupMediaPlayer();
  void CreateTimers();
  void SetListTexts();
  void SetupLibraryBrowser();
  void SetupSongList();
  // The queue's skip menu and play counts.
  void SetupQueueDisplay();
  // A sub-item of "Skip queued song": the song at that place of the queue leaves it.
  void SkipQueuedSongClick(int index);
  void SetupSecondMonitorOptions();
  void ParkSecondaryWindows();
  void StartLibraryImport(const QStringList& roots);
  // The end of an import (or of the first full scan) and a missing library
  // run the tick at once instead of at its next second (TMainFormImportWake.cpp).
  void WakeTickOnImportStates();
  void CreateTrayIcon();
  void ShowNoStationChosen();

  // The applied skin acts on the window's controls, timers and skin buttons.
  friend class WindowSkin;
  // The [Buttons] of the layout made into skin buttons (TMainFormSkinButtons.cpp).
  void LoadSkinButtons(const IniDocument& layout, const ScreenScale& scale);
  void RemoveSkinButtons();
  void FormPaint();
  void FormResize();
  void HandleRadioStations();
  void CreateRadioMenu();
  void HandleVisuals();

  void ConnectInput();
  void ConnectCommandDoors();
  // The lists' right-click menu (TMainFormMenus.cpp).
  void CreateMainMenu();
  void MyMouseUp(QWidget* sender, Qt::MouseButton button, int x, int y);
  void MoveSingleSongToOtherRootClick(int position);
  // The song commands' menus, keys and the library browser's events (TMainFormSongEdits.cpp).
  void ConnectSongEdits();
  // The song search window's partner; the window is bound to it as it is shown (TMainFormCommands.cpp).
  void ConnectSongSearch();
  QList<QAction*> SongListMenuItems() const;
  // Plays the song at that place of the history again.
  // An item of the previous-songs submenu, with the song it was made for.
  void PreviousSongActionExecute(const TSongPtr& song);
  void CreatePowerCommands();
  void DisconnectInput();
  void radioTreeViewKeyPress(int& key);
  void radioTreeViewKeyUp(int& key, Qt::KeyboardModifiers shift);

  // The playback and the doors that reach it (TMainFormSongStart.cpp and the files it names).
  void CreatePlayer();
  void ConnectPlayLoop();
  void ConnectSongAdmission();
  void ConnectAutoChoice();
  void ConnectPlayControl();
  // Pushes the queue to the remote-control clients; there are none until the remote server exists.
  void BroadcastQueue(const QList<TSongPtr>& songs);
  void StartQueue();
  void StopQueue();

  // Lets the settings dialog's option effects and its "Colors and Fonts" page act on this window.
  void ConnectOptionTargets();
  // The display tick and the karaoke window's partner (TMainFormKaraoke.cpp).
  void ConnectKaraoke();

  // The settings dialog's hand-overs to this window (TMainFormSettings.cpp).
  void BindSettingsForm();
  // Steps of the clean-up (TMainFormCleanUp.cpp).
  void SaveQueueAtExit();
  void StopVideoAtExit();
  void SaveStateAtExit();
  void SaveRadioStations();
  bool SecondaryMonitorResChanged() const;
  void SaveWindowPlacement();
  bool checkExitPassword();
  bool checkSettingsPassword();
  // No library scan runs: the window commands that rebuild or leave it wait for it.
  static bool NoScanRuns();
  void ShowRipper();
  void RestartIfAsked();

  TMainForm(std::unique_ptr<::Jukebox> own, ::Jukebox* given, QWidget* owner);

  // Made here only for a window made alone; first, so it goes last.
  std::unique_ptr<::Jukebox> ownJukebox_;
  ::Jukebox& jukebox_;
  std::unique_ptr<Ui::TMainForm> ui_;
  std::unique_ptr<Translator> translator_;
  // The factory's settings dialog, which the language load makes; it outlives the window's clean-up.
  TSettingsForm* settingsForm_ = nullptr;
  // The lists and pieces of this window the library's partners do their screen work through; it
  // outlives the library, which ends them.
  std::unique_ptr<MainFormLibraryViews> libraryViews_;
  // The jukebox's library and its partners: they go at this point of the window's destruction.
  OpenedPart<MainLibrary> library_;
  std::unique_ptr<MainFormTickSteps> tickSteps_;
  std::unique_ptr<SecondTick> tick_;
  std::unique_ptr<MainFormImportTarget> importTarget_;
  std::unique_ptr<ImportStateCheck> importCheck_;
  std::unique_ptr<MainFormPlayerWindow> playerWindow_;
  // The jukebox's playback and the partners that reach it: they go at this point of the window's
  // destruction.
  OpenedPart<::Player> player_;
  // Declared after the player, so it leaves the queue before the queue goes.
  std::unique_ptr<MainFormQueueObserver> queueObserver_;
  std::unique_ptr<MainFormReadiness> readiness_;
  IdleState idle_;
  std::unique_ptr<FocusMemory> focusMemory_;
  std::unique_ptr<MainFormPasswordPrompt> passwordPrompt_;
  // The jukebox's.
  AccessPasswords* passwords_ = nullptr;
  std::unique_ptr<MainFormKeyCommands> keyCommands_;
  std::unique_ptr<MainKeyHandler> keyHandler_;
  // Hands every key press of the program to the player's credit keys once the player is ready;
  // goes before the player.
  std::unique_ptr<KeyHook> keyHook_;
  std::unique_ptr<MainFormSecurityTargets> securityTargets_;
  std::unique_ptr<SecurityTick> securityTick_;
  std::unique_ptr<MainFormSkinButtonCommands> skinButtonCommands_;
  std::unique_ptr<SkinButtonDispatch> skinButtonDispatch_;
  std::unique_ptr<MainFormTrayIcon> trayTarget_;
  std::unique_ptr<MainFormScreenSaverPartner> screenSaverPartner_;
  std::unique_ptr<TrayAnimation> trayAnimation_;
  std::unique_ptr<MainFormHelpPartner> helpPartner_;
  std::unique_ptr<MainFormKaraokePartner> karaokePartner_;
  std::unique_ptr<MainFormVolumePartner> volumePartner_;
  std::unique_ptr<MainFormSongEditWindow> songEditWindow_;
  std::unique_ptr<SongEditCommands> songEdits_;
  std::unique_ptr<MainFormSongSearchPartner> songSearchPartner_;
  // The jukebox's; FormDestroy ends them first, as the streaming thread outlives the window.
  OpenedPart<JukeboxSpotifyTargets> spotifyTargets_;
  std::unique_ptr<MainFormSpectrumSteps> spectrumSteps_;
  std::unique_ptr<SpectrumTick> spectrumTick_;
  // The jukebox's.
  PowerBackend* powerBackend_ = nullptr;
  std::unique_ptr<MainFormPowerTargets> powerTargets_;
  std::unique_ptr<ShutdownCommand> shutdownCommand_;
  std::unique_ptr<SleepCommand> sleepCommand_;
  // Both commands, as the remote clients start them.
  std::unique_ptr<MainFormPowerCommands> powerCommands_;
  // The mode keeps a reference to the backend, so the backend comes first.
  std::unique_ptr<DisplayModeBackend> displayModeBackend_;
  std::unique_ptr<SecondaryMonitorMode> secondaryMonitorMode_;
  // Read by the peak scanner thread: the window is built and not yet cleaned up.
  std::atomic<bool> mainWindowExists_{false};
  DeviceStartup deviceStartup_;
  std::unique_ptr<SkinArchives> skinArchives_;
  std::unique_ptr<MainFormCoverWindows> coverWindows_;
  std::unique_ptr<MainFormCoverDisplay> coverTargets_;
  std::unique_ptr<CoverDisplay> coverDisplay_;
  std::unique_ptr<WindowSkin> skin_;
  std::unique_ptr<SkinLoader> skinLoader_;
  std::unique_ptr<RadioStationTree> radioStations_;
  std::unique_ptr<MainFormStationPartner> stationPartner_;
  QMenu* radioMenu_ = nullptr;
  bool resizing_ = false;
  QTimer* secondTimer_ = nullptr;
  QTimer* spectrumTimer_ = nullptr;
  QTimer* securityTimer_ = nullptr;
  QMenu* trayMenu_ = nullptr;
  QMenu* libraryMenu_ = nullptr;
  QMenu* skipQueuedSongMenu_ = nullptr;
  QMenu* mainMenu_ = nullptr;
  QMenu* previousSongMenu_ = nullptr;
  QMenu* moveToRootMenu_ = nullptr;
  QMenu* moveToOtherRootMenu_ = nullptr;
  QMenu* tagsMenu_ = nullptr;
  QMenu* ratingsMenu_ = nullptr;
  QMenu* deleteMenu_ = nullptr;
  QMenu* findCoverMenu_ = nullptr;
  QMenu* removeCoverMenu_ = nullptr;
  bool windowed_ = false;
  bool started_ = false;
  bool spectrumBusy_ = false;
  bool sessionEnding_ = false;
  bool cleanedUp_ = false;
  bool playlistPartnersSet_ = false;
  // Until the saved queue was restored, the empty queue at exit must not delete its file.
  bool queueRestored_ = false;
  bool destroyed_ = false;
  TBalloonHint* hintBalloon_ = nullptr;
};
