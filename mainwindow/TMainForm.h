#pragma once
// The player's one main window: full screen unless the command line holds
// "windowed". It registers itself with the object factory as it is built,
// does its start-up work on the first showing, cleans up once when it closes,
// and carries out a pending restart or settings reset when it is destroyed.
// The monitor walk, the data files, the tick frame, the import check, the
// applied skin and the library each live in a class of their own that the
// window owns.

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "controls/QuivIcon.h"
#include "core/TSong.h"
#include "library/SongEditCommands.h"
#include "mainwindow/DeviceStartup.h"
#include "mainwindow/DisplayBusyFlag.h"
#include "mainwindow/MonitorWalk.h"
#include "mainwindow/ShortcutTexts.h"
#include "mainwindow/WindowMessages.h"
#include "mainwindow/input/WindowCommand.h"
#include "platform/tray/TrayIcon.h"

namespace Ui {
class TMainForm;
}

class KeyHook;
class RadioStationTree;
class AccessPasswords;
class MainKeyHandler;
class SecurityTick;
class TQuivListItem;
class IdleState;
class QTimer;
class ScreenScale;
class WindowSkin;
class IniDocument;
class MainLibrary;
class QAction;
class QMenu;
class Jukebox;
class Player;
class TSpectrumPanel;
class TBalloonHint;
class TMyQueue;
class TPlaylistManagerForm;
class TQuivButton;
class TQuivIconBarControl;
class QTreeWidgetItem;
class TQuivLibraryControl;
class TQuivSongControl;

class MainFormParts;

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
  bool IsWindowed() const;
  bool Started() const;
  // Held while the display is rebuilt (a skin load) or painted by the display
  // tick, so neither runs inside the other; a holder waits, running events,
  // until it is free, then takes it. GUI thread only.
  bool SpectrumBusy() const override;
  void SetSpectrumBusy(bool busy) override;
  int primaryMonitor = 0;
  int secondaryMonitor = -1;
  ShortcutTexts shortcutTexts;
  // Caption of the station node played last; empty when none was played.
  QString playingRadio;
  // The station tree has a new or deleted station: the user's list is written at exit.
  bool RadioStationsChanged = false;
  RadioStationTree& RadioStations();
  QMenu* RadioMenu() const;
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
  WindowSkin& Skin();
  const WindowSkin& Skin() const;
  // Applies skin archive name from the skins folder.
  void LoadSkin(const QString& name);
  // The picture reader: member name into picture; false leaves it empty.
  bool LoadImage(const QString& name, QImage& picture);
  // The image reader of the custom controls (custom graphics first).
  QImage LoadImage(const QString& name);
  const QStringList& skinFiles() const;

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
  MainKeyHandler& KeyHandler();
  KeyHook& Hook();
  IdleState& Idle();
  SecurityTick& IdleTick();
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

  QTimer* secondTimer() const;
  QTimer* spectrumTimer() const;
  QTimer* securityTimer() const;
  MainLibrary& Library();
  // The access locks of the settings, the shortcuts, the exit and the volume dialog.
  AccessPasswords& Passwords();
  TQuivLibraryControl* libraryControl() const;
  TQuivSongControl* songControl() const;
  TMyQueue* queue() const;
  // Replaces how the first showing opens the audio devices (tests refuse them).
  void SetDeviceStartup(DeviceStartup startup);
  // The balloon control every window uses: one balloon at a time.
  TBalloonHint* HintBalloon() const;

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
  void ShowNoStationChosen();

  // The applied skin acts on the window's controls, timers and skin buttons.
  friend class WindowSkin;
  // The [Buttons] of the layout made into skin buttons (TMainFormSkinButtons.cpp).
  void LoadSkinButtons(const IniDocument& layout, const ScreenScale& scale);
  void RemoveSkinButtons();
  void FormPaint();
  void FormResize();

  void radioTreeViewKeyPress(int& key);
  void radioTreeViewKeyUp(int& key, Qt::KeyboardModifiers shift);

  // Pushes the queue to the remote-control clients; there are none until the remote server exists.
  void BroadcastQueue(const QList<TSongPtr>& songs);
  void StartQueue();
  void StopQueue();

  bool checkExitPassword();
  bool checkSettingsPassword();
  // No library scan runs: the window commands that rebuild or leave it wait for it.
  static bool NoScanRuns();
  void ShowRipper();

  TMainForm(std::unique_ptr<::Jukebox> own, ::Jukebox* given, QWidget* owner);

  // Made here only for a window made alone; first, so it goes last.
  std::unique_ptr<::Jukebox> ownJukebox_;
  ::Jukebox& jukebox_;
  std::unique_ptr<Ui::TMainForm> ui_;
  // What the window owns besides its form and translator, in the order it is built; it goes
  // before them.
  std::unique_ptr<MainFormParts> parts_;
};
